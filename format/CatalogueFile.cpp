#include "catalogue/Database.h"
#include "catalogue/HeldCounter.h"
#include "catalogue/TextArena.h"
#include "catalogue/TextSource.h"
#include "format/ByteSink.h"
#include "format/RecordCodec.h"
#include "format/RecordReader.h"

#include "platform/Errors.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <unordered_set>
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

// The CD numbers whose label is already in the catalogue's list. A label depends only on the
// number, so each number is labelled once. Numbers of real CDs are small: they live in a bit set
// that stays in the cache, and the rare others in a hash set.
class LabelledCds {
public:
    // True the first time a number is given.
    bool insert(std::int32_t cdNumber) {
        if (cdNumber >= 0 && cdNumber < kDenseLimit) {
            const bool first = !dense[std::size_t(cdNumber)];
            dense[std::size_t(cdNumber)] = true;
            return first;
        }
        return others.insert(cdNumber).second;
    }

private:
    static constexpr std::int32_t kDenseLimit = 1 << 16;
    std::vector<bool> dense = std::vector<bool>(std::size_t(kDenseLimit));
    std::unordered_set<std::int32_t> others;
};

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
            throw ZVError(QStringLiteral("File too large: the header counts %1 titles, more than the %2 "
                                         "a stream is read for")
                              .arg(count)
                              .arg(kStreamRecordLimit));
        return;
    }
    const std::int64_t room = left / kMinRecordSize[std::size_t(version)];
    if (count > room)
        throw ZVError(QStringLiteral("File is damaged: the header counts %1 titles, but the %2 bytes "
                                     "after it hold at most %3")
                          .arg(count)
                          .arg(left)
                          .arg(room));
}

} // namespace

void ReadRecord(ZVData& record, RecordReader& stream, int version, TextArena& arena) {
    const auto keep = [&](ZVData::TextField field) {
        if (const TextView read = stream.readText())
            record.referText(field, arena.keepUntilZero(*read));
    };
    const auto place = [&](ZVData::TextField field) {
        if (const auto at = stream.passText())
            record.placeText(field, stream.source(), at->offset, at->size);
    };
    record.cdNumber = stream.readInt32();
    record.category = stream.readByte();
    keep(ZVData::kName);
    keep(ZVData::kSubject);
    record.sizeMb = stream.readInt32();
    keep(ZVData::kPublisher);
    keep(ZVData::kOs);
    record.memory = stream.readInt32();
    place(ZVData::kDescription);
    if (version >= 1)
        record.disc = stream.readInt32();
    if (version >= 2)
        place(ZVData::kScript);
}

void WriteRecord(const ZVData& record, const LongTexts& texts, ByteSink& stream, int version) {
    stream.writeInt32(record.cdNumber);
    stream.writeByte(record.category);
    stream.writeText(record.inMemory(ZVData::kName));
    stream.writeText(record.inMemory(ZVData::kSubject));
    stream.writeInt32(record.sizeMb);
    stream.writeText(record.inMemory(ZVData::kPublisher));
    stream.writeText(record.inMemory(ZVData::kOs));
    stream.writeInt32(record.memory);
    stream.writeText(texts.description);
    if (version >= 1)
        stream.writeInt32(record.disc);
    if (version >= 2)
        stream.writeText(texts.script);
}

bool StartsAsCatalogue(std::string_view firstBytes) {
    return versionOfMagic(firstBytes.substr(0, kMagicCompared)) >= 0;
}

void ZVDatabase::LoadFromFile(QIODevice& stream) {
    // Checked as soon as its bytes are there: a stream of another kind is refused at once.
    RecordReader reader(stream);
    const int found = versionOfMagic(reader.readUpTo(kMagicCompared));
    if (found < 0)
        throw ZVError(QStringLiteral("File is not a zelvador database file"));
    version = found;
    // Records of an earlier file must not refer to a file that goes now.
    for (ZVData& record : records)
        record.ownAllTexts();
    textSource = reader.takeSource();
    if (reader.bytesLeft() > std::int64_t(kCatalogueByteLimit - kMagicCompared))
        RecordReader::throwTooLarge();
    reader.readByte(); // the fourth byte of the magic carries nothing
    const std::int32_t count = reader.readInt32();
    if (count <= 0)
        return;
    checkCount(count, version, reader);
    if (reader.bytesLeft() >= 0)
        records.reserve(std::size_t(count));
    LabelledCds labelledCds;
    std::vector<std::string> labels;
    HeldCounter counter(heldCounts);
    // Records read before a damaged one stay, with their labels and counts, whatever stops the
    // read: the caller shows the error over what could be read.
    const auto countAndLabel = [&] {
        counter.flush();
        AddCdLabels(labels);
    };
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            reader.setRecordNumber(std::int64_t(i) + 1);
            ZVData record;
            ReadRecord(record, reader, version, *shortTexts);
            records.push_back(std::move(record));
            const ZVData& read = records.back();
            counter.add(read.cdNumber, read.category);
            if (labelledCds.insert(read.cdNumber))
                labels.push_back(read.CdLabel());
        }
    } catch (...) {
        countAndLabel();
        throw;
    }
    countAndLabel();
    reader.checkUnchanged();
}

void ZVDatabase::SaveToFile(QIODevice& stream) const {
    ByteSink sink(stream);
    sink.writeBytes(kNewestMagic);
    sink.writeInt32(GetCount());
    std::vector<std::int32_t> all(records.size());
    std::iota(all.begin(), all.end(), 0);
    VisitTexts(all, true, [&](std::int32_t, const ZVData& record, const LongTexts& texts) {
        WriteRecord(record, texts, sink, kNewestVersion);
    });
    sink.flush();
}

} // namespace zv
