// Reads a catalogue file (from memory, and as a file whose long texts are read by their place), saves and
// exports (text and CSV) what was read, reads the saved bytes back: they
// must read without error and save to the same bytes again. (Their export may differ: a text that begins with
// a zero byte is present and empty, so it is exported as an empty line but saved as length 0, which reads
// back absent.) Copies of the records, whose texts are their own instead of the file's bytes, must save and
// export alike, also the records kept before a damage.
#include "SaveAndExport.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::writeWith;
    // fromRawData reads the fuzzer's own buffer, which is exactly the input's size.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    zv::ZVDatabase first;
    const bool whole = fuzzsupport::load(first, input);
    const QByteArray saved = writeWith([&](QIODevice& device) { first.SaveToFile(device); });
    const QByteArray exported = fuzzsupport::exportOf(first);
    const QByteArray csv = fuzzsupport::csvOf(first);

    // Read from a file held open, the same records write the same bytes.
    zv::ZVDatabase fromFile;
    if (fuzzsupport::loadFromFile(fromFile, input) != whole ||
        writeWith([&](QIODevice& device) { fromFile.SaveToFile(device); }) != saved ||
        fuzzsupport::exportOf(fromFile) != exported || fuzzsupport::csvOf(fromFile) != csv) {
        std::fprintf(stderr, "a catalogue read from a file writes differently\n");
        std::abort();
    }

    zv::ZVDatabase copies;
    for (std::int32_t i = 0; i < first.GetCount(); ++i)
        copies.AppendRecord(std::make_unique<zv::ZVData>(first.GetItem(i)));
    if (writeWith([&](QIODevice& device) { copies.SaveToFile(device); }) != saved ||
        fuzzsupport::exportOf(copies) != exported || fuzzsupport::csvOf(copies) != csv) {
        std::fprintf(stderr, "records with texts of their own write differently\n");
        std::abort();
    }
    if (!whole)
        return 0;
    zv::ZVDatabase second;
    fuzzsupport::SaveAndReload(first, second);
    return 0;
}
