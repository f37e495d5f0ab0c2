#include "CatalogueFile.h"

#include "catalogue/Database.h"
#include "catalogue/TextSource.h"
#include "format/ByteSink.h"
#include "format/RecordCodec.h"
#include "format/RecordReader.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <vector>

namespace zv {

namespace {

// Index = file version; only the first three bytes of the magic are compared.
constexpr std::array<std::string_view, 3> kMagics = {"RXK", "RW1", "RW2"};
constexpr std::string_view kNewestMagic("RW2\0", 4);
constexpr int kNewestVersion = 2;
constexpr std::size_t kMagicCompared = 3;
// Smallest record of each version (every text absent): caps what a damaged count can reserve.
constexpr std::array<std::int64_t, 3> kMinRecordSize = {33, 37, 41};

int versionOfMagic(std::string_view magic) {
    for (std::size_t v = 0; v < kMagics.size(); ++v)
        if (magic == kMagics[v])
            return int(v);
    return -1;
}

// A count is believed only as far as the bytes after it can hold that many records, so that a
// header that lies costs neither the time nor the memory of records that are not there. A stream
// cannot tell its size: it may hold at most kStreamRecordLimit.
void checkCount(std::int32_t count, int version, const RecordReader& reader) {
    const std::int64_t left = reader.bytesLeft();
    if (left < 0) {
        if (count > kStreamRecordLimit)
            throw ZVError(QCoreApplication::translate(
                              "Catalogue", "File too large: the header counts %1 titles, more than the %2 "
                                           "a stream is read for")
                              .arg(count)
                              .arg(kStreamRecordLimit));
        return;
    }
    const std::int64_t room = left / kMinRecordSize[std::size_t(version)];
    if (count > room)
        throw ZVError(QCoreApplication::translate(
                          "Catalogue", "File is damaged: the header counts %1 titles, but the %2 bytes "
                                       "after it hold at most %3")
                          .arg(count)
                          .arg(left)
                          .arg(room));
}

} // namespace

ZVDatabase::FileRecord ReadRecord(RecordReader& stream, int version, ZVDatabase::FileRead& read) {
    const auto keep = [&] {
        const TextView text = stream.readText();
        return text ? TextView(read.Keep(*text)) : TextView();
    };
    ZVDatabase::FileRecord record;
    record.cdNumber = stream.readInt32();
    record.category = stream.readByte();
    record.name = keep();
    record.subject = keep();
    record.sizeMb = stream.readInt32();
    record.publisher = keep();
    record.os = keep();
    record.memory = stream.readInt32();
    record.description = stream.passText();
    if (version >= 1)
        record.disc = stream.readInt32();
    if (version >= 2)
        record.script = stream.passText();
    return record;
}

void WriteRecord(const ZVData& record, const LongTexts& texts, ByteSink& stream, int version) {
    stream.writeInt32(record.GetCdNumber());
    stream.writeByte(record.GetCategory());
    stream.writeText(record.GetName());
    stream.writeText(record.subjectText());
    stream.writeInt32(record.GetSizeMb());
    stream.writeText(record.publisherText());
    stream.writeText(record.GetOs());
    stream.writeInt32(record.GetMemory());
    stream.writeText(texts.description);
    if (version >= 1)
        stream.writeInt32(record.GetDisc());
    if (version >= 2)
        stream.writeText(texts.script);
}

bool StartsAsCatalogue(std::string_view firstBytes) {
    return versionOfMagic(firstBytes.substr(0, kMagicCompared)) >= 0;
}

namespace format {

void ReadCatalogueFile(ZVDatabase& database, QIODevice& stream, const QString& name) {
    // Checked as soon as its bytes are there: a stream of another kind is refused at once.
    RecordReader reader(stream, name);
    const int version = versionOfMagic(reader.readUpTo(kMagicCompared));
    if (version < 0)
        throw ZVError(QCoreApplication::translate("Catalogue", "File is not a zelvador database file"));
    ZVDatabase::FileRead read(database, version, reader.takeSource());
    if (reader.bytesLeft() > std::int64_t(kCatalogueByteLimit - kMagicCompared))
        RecordReader::throwTooLarge();
    reader.readByte(); // the fourth byte of the magic carries nothing
    const std::int32_t count = reader.readInt32();
    if (count <= 0)
        return;
    checkCount(count, version, reader);
    if (reader.bytesLeft() >= 0)
        read.Reserve(std::size_t(count));
    // Records read before a damaged one stay, with their labels and counts, whatever stops the
    // read: the caller shows the error over what could be read.
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            reader.setRecordNumber(std::int64_t(i) + 1);
            read.Append(ReadRecord(reader, version, read));
        }
    } catch (...) {
        read.Finish();
        throw;
    }
    read.Finish();
    reader.checkUnchanged();
}

void WriteCatalogueFile(const ZVDatabase& database, QIODevice& stream) {
    ByteSink sink(stream);
    sink.writeBytes(kNewestMagic);
    sink.writeInt32(database.GetCount());
    std::vector<std::int32_t> all(std::size_t(database.GetCount()));
    std::iota(all.begin(), all.end(), 0);
    database.VisitTexts(all, true, [&](std::int32_t, const ZVData& record, const LongTexts& texts) {
        WriteRecord(record, texts, sink, kNewestVersion);
    });
    sink.flush();
}

} // namespace format

} // namespace zv
