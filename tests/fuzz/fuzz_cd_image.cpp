// CD image bytes through our own image readers to the menu reader: the bytes become a memory
// file, which the import session reads as a source by its path (answering Yes to All); then the
// titles are saved, read back, saved again and exported.
#include "ImportSource.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ImportSaveAndExport(fuzzsupport::memoryFileWith(data, size));
    return 0;
}
