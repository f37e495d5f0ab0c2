// Image bytes through our own sector readers, each container taken as given whatever the bytes
// hold: raw BIN sectors of mode 1 and mode 2 form 1, and an NRG image whose footer walk gives its
// data track. Every sector the reader says it holds is read, at the start and at the end, and
// must come whole; a read past them must fail.
#include "ImportSource.h"
#include "menuimport/ImageSectors.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint64_t kSectorsRead = 32;

void readAround(const zv::ImageSectors& sectors) {
    const std::uint64_t count = sectors.sectorCount();
    std::vector<std::uint8_t> out(zv::kSectorSize * kSectorsRead);
    const std::uint64_t head = std::min(count, kSectorsRead);
    if (head > 0 && !sectors.read(0, head, out.data()))
        std::abort();
    if (count > 0 && !sectors.read(count - 1, 1, out.data()))
        std::abort();
    if (sectors.read(count, 1, out.data()) || sectors.read(UINT64_MAX, 2, out.data()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzzsupport::memoryFileWith(data, size);
    for (const zv::ImageKind kind : {zv::ImageKind::RawMode1, zv::ImageKind::RawMode2, zv::ImageKind::Nrg}) {
        try {
            auto opened = zv::RegularFile::Open(path);
            if (!opened.file)
                std::abort();
            readAround(*zv::OpenImageSectors(std::move(opened.file), kind, path));
        } catch (const zv::ReaderError& failure) {
            if (failure.text().isEmpty() || failure.caption().isEmpty())
                std::abort();
        }
    }
    return 0;
}
