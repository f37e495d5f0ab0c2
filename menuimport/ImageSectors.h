#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace zv {

constexpr std::uint64_t kSectorSize = 2048;
// A raw sector as a BIN file holds it: sync, header, data and error correction.
constexpr std::uint64_t kRawSectorSize = 2352;

// Unreadable: an image that is not handed to libcdio (a damaged NRG footer).
enum class ImageKind { None, Iso, RawSectors, CueSheet, Nrg, Drive, Unreadable };

// The 2048-byte data sectors of a CD image or drive, read through libcdio.
class ImageSectors {
public:
    // Null when libcdio cannot open path as an image of that kind.
    static std::unique_ptr<ImageSectors> Open(const QString& path, ImageKind kind);
    virtual ~ImageSectors() = default;

    // Reads count sectors from lsn into out (count * kSectorSize bytes); false unless all were read.
    virtual bool read(std::uint32_t lsn, std::uint32_t count, std::uint8_t* out) const = 0;
    // How many sectors the image holds, so that a claimed extent is checked before any memory
    // is taken for it.
    virtual std::uint64_t sectorCount() const = 0;
};

} // namespace zv
