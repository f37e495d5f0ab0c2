// Reads a catalogue file, saves and exports what was read, reads the saved bytes back: they must
// read without error and save to the same bytes again. (Their export may differ: a text that
// begins with a zero byte is present and empty, so it is exported as an empty line but saved as
// length 0, which reads back absent.) Copies of the records, whose texts are their own instead of
// the file's bytes, must save and export alike, also the records kept before a damage.
#include "catalogue/Database.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QByteArray writeWith(const auto& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

bool load(zv::ZVDatabase& database, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        database.LoadFromFile(buffer);
        return true;
    } catch (const zv::ZVError& error) {
        if (error.text().isEmpty()) {
            std::fprintf(stderr, "a read error without a message\n");
            std::abort();
        }
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fromRawData reads the fuzzer's own buffer, which is exactly the input's size.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    zv::ZVDatabase first;
    const bool whole = load(first, input);
    const QByteArray saved = writeWith([&](QIODevice& device) { first.SaveToFile(device); });
    const QByteArray exported = writeWith([&](QIODevice& device) { first.ExportToFile(device); });

    zv::ZVDatabase copies;
    for (std::int32_t i = 0; i < first.GetCount(); ++i)
        copies.AppendRecord(std::make_unique<zv::ZVData>(first.GetItem(i)));
    if (writeWith([&](QIODevice& device) { copies.SaveToFile(device); }) != saved ||
        writeWith([&](QIODevice& device) { copies.ExportToFile(device); }) != exported) {
        std::fprintf(stderr, "records with texts of their own write differently\n");
        std::abort();
    }
    if (!whole)
        return 0;

    zv::ZVDatabase second;
    if (!load(second, saved)) {
        std::fprintf(stderr, "the saved catalogue cannot be read back\n");
        std::abort();
    }
    if (writeWith([&](QIODevice& device) { second.SaveToFile(device); }) != saved) {
        std::fprintf(stderr, "the saved catalogue saves differently\n");
        std::abort();
    }
    return 0;
}
