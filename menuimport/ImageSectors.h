#pragma once

#include "platform/ReadableFile.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace zv {

constexpr std::uint64_t kSectorSize = 2048;
// A raw sector as a BIN file holds it: sync, header, data and error correction.
constexpr std::uint64_t kRawSectorSize = 2352;
// A mode 2 sector without sync and header: the 8-byte subheader, data and error correction.
constexpr std::uint64_t kMode2SectorSize = 2336;
// Where the 2048 data bytes begin in a raw mode 1 sector (sync, header) and a mode 2 form 1 one
// (sync, header, subheader).
constexpr std::uint64_t kRawMode1DataOffset = 16;
constexpr std::uint64_t kRawMode2DataOffset = 24;

// Raw sectors: a BIN file without its sheet, mode 1 or mode 2 form 1. Unreadable: an image whose
// container is damaged (an NRG footer that does not hold together).
enum class ImageKind { None, Iso, RawMode1, RawMode2, CueSheet, Nrg, Drive, Unreadable };

// Where a data track's 2048-byte sectors lie in its file: the data of sector n begins at
// start + n * frameSize + dataOffset.
struct TrackLayout {
    std::uint64_t start = 0;
    std::uint64_t frameSize = kSectorSize;
    std::uint64_t dataOffset = 0;
    // Where the track's bytes end in the file, as its container claims; the file may hold fewer.
    std::uint64_t end = UINT64_MAX;
};

// The 2048-byte data sectors of one data track, read from its file by our own reads: a sector
// is read whole from the file or not at all, never filled in.
class ImageSectors {
public:
    ImageSectors(std::unique_ptr<ReadableFile> file, const TrackLayout& layout);

    // Reads count sectors from lsn into out (count * kSectorSize bytes); false unless the file
    // gave every byte.
    bool read(std::uint64_t lsn, std::uint64_t count, std::uint8_t* out) const;
    // After a read that failed: the system's error number, 0 when it asked for sectors the track
    // does not hold.
    int readError() const { return lastError; }
    // The sectors whose data lies inside both the track and the file, so that a claimed extent
    // is checked before any memory is taken for it.
    std::uint64_t sectorCount() const { return sectors; }

private:
    std::unique_ptr<ReadableFile> file;
    TrackLayout layout;
    std::uint64_t sectors = 0;
    mutable int lastError = 0;
};

// The data sectors of the image (or drive) open as file, of that kind; path names it in messages
// and, for a cue sheet, is where the sheet's folder is. Throws ReaderError with what is wrong: a
// cue sheet or NRG footer is damaged or names no data track, the track file of a sheet cannot be
// opened or is no regular file.
std::unique_ptr<ImageSectors> OpenImageSectors(std::unique_ptr<ReadableFile> file, ImageKind kind,
                                               const QString& path);

} // namespace zv
