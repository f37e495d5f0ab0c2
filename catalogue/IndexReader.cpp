#include "IndexAccess.h"
#include "IndexFormat.h"
#include "KeptIndex.h"
#include "TitleFilter.h"

#include "platform/ByteView.h"

#include "zelvador/Version.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace zv {

using namespace indexformat;

namespace {

// The smallest record of each file version: a count the catalogue's size cannot hold is a lie.
constexpr std::array<std::uint64_t, 3> kMinRecordSize = {33, 37, 41};
constexpr std::uint64_t kCatalogueHeader = 8;
// Large reads are checked a piece at a time, while the piece is still in the cache.
constexpr std::uint64_t kReadPiece = std::uint64_t(4) << 20;
// Record entries read at a time by a whole load.
constexpr std::size_t kEntriesPerPiece = 65536;

ByteView viewOf(const char* data, std::uint64_t size) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(data), size);
}

std::string_view textOf(const char* data, std::uint64_t size) {
    return {data, std::size_t(size)};
}

bool holdsZero(const char* data, std::uint64_t size) {
    return size > 0 && std::memchr(data, 0, std::size_t(size)) != nullptr;
}

// A length-prefixed text of a small section.
std::optional<std::string_view> readText(ByteCursor& cursor) {
    const auto size = cursor.u32le();
    if (!size)
        return std::nullopt;
    const auto bytes = cursor.take(*size);
    if (!bytes)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes->all().data()), bytes->all().size());
}

bool sameKey(ByteView header, const IndexKey& key) {
    const FileIdentity& id = key.identity;
    return header.u64le(kAtDevice) == id.device && header.u64le(kAtInode) == id.inode &&
           header.u64le(kAtSize) == std::uint64_t(id.size) &&
           header.u64le(kAtModified) == std::uint64_t(id.modifiedNs) &&
           header.u64le(kAtChanged) == std::uint64_t(id.changedNs);
}

bool sameProgram(ByteView header) {
    std::array<char, kProgramBytes> expected{};
    const std::string_view version(ZV_VERSION);
    std::copy_n(version.begin(), std::min(version.size(), kProgramBytes - 1), expected.begin());
    return header.holds(kAtProgram, std::string_view(expected.data(), expected.size()));
}

} // namespace

std::optional<KeptIndex> KeptIndex::Open(std::unique_ptr<IndexBytes> bytes, const IndexKey& key) {
    const std::uint64_t fileSize = bytes->size();
    std::array<char, kHeaderSize> raw{};
    if (fileSize < kHeaderSize || !bytes->readAt(0, raw.data(), raw.size()))
        return std::nullopt;
    const ByteView header = viewOf(raw.data(), raw.size());
    if (!header.holds(0, kMagic) || header.u32le(kAtLayout) != kLayout ||
        header.u32le(kAtLayout + 4) != kHeaderSize || !sameProgram(header) ||
        header.u64le(kAtHeaderHash) != checksumOf(raw.data(), kAtHeaderHash) || !sameKey(header, key) ||
        header.u32le(kAtCount + 4) != kBlockSize || header.u32le(kAtCount + 8) != kSections)
        return std::nullopt;

    KeptIndex index;
    const std::uint32_t version = *header.u32le(kAtVersion);
    const std::uint32_t count = *header.u32le(kAtCount);
    const auto catalogueSize = std::uint64_t(std::max<std::int64_t>(0, key.identity.size));
    if (version >= kMinRecordSize.size() || count > std::uint32_t(INT32_MAX) ||
        (count > 0 && (catalogueSize < kCatalogueHeader ||
                       count > (catalogueSize - kCatalogueHeader) / kMinRecordSize[version])))
        return std::nullopt;
    index.fileVersion = int(version);
    index.recordCount = std::int32_t(count);
    index.catalogueSize = catalogueSize;

    // Sections in order, each at a block boundary, none past the next; the checksums last, to the end.
    std::uint64_t after = kHeaderSize;
    for (std::size_t s = 0; s < kSections; ++s) {
        const std::uint64_t offset = *header.u64le(kAtSections + 16 * s);
        const std::uint64_t size = *header.u64le(kAtSections + 16 * s + 8);
        if (offset < after || (offset - kHeaderSize) % kBlockSize != 0 || offset > fileSize ||
            size > fileSize - offset)
            return std::nullopt;
        index.sections.push_back({offset, size});
        after = offset + size;
    }
    const Place& table = index.sections[kChecksums];
    const std::uint64_t blocks = (table.offset - kHeaderSize) / kBlockSize;
    if (table.offset + table.size != fileSize || table.size != blocks * 8)
        return std::nullopt;
    std::vector<char> sums(std::size_t(table.size));
    if (!bytes->readAt(table.offset, sums.data(), sums.size()))
        return std::nullopt;
    if (header.u64le(kAtChecksumsHash) != checksumOf(sums.data(), sums.size()))
        return std::nullopt;
    const ByteView sumView = viewOf(sums.data(), sums.size());
    index.checksums.reserve(std::size_t(blocks));
    for (std::uint64_t b = 0; b < blocks; ++b)
        index.checksums.push_back(*sumView.u64le(8 * b));
    index.bytes = std::move(bytes);

    const auto keyPart = index.section(kKey);
    if (!keyPart)
        return std::nullopt;
    ByteCursor cursor(viewOf(keyPart->data(), keyPart->size));
    if (readText(cursor) != std::string_view(key.path) ||
        readText(cursor) != std::string_view(key.codePage) ||
        readText(cursor) != std::string_view(key.locale) || !cursor.atEnd())
        return std::nullopt;
    return index;
}

std::optional<KeptIndex::Range> KeptIndex::readRange(std::uint64_t offset, std::uint64_t size) const {
    const std::uint64_t dataEnd = sections[kChecksums].offset;
    if (offset < kHeaderSize || offset > dataEnd || size > dataEnd - offset)
        return std::nullopt;
    if (size == 0)
        return Range{MemoryBlock(1), 0, 0};
    const std::uint64_t first = (offset - kHeaderSize) / kBlockSize;
    const std::uint64_t start = blockStart(first);
    const std::uint64_t end =
        std::min(dataEnd, blockStart((offset + size - kHeaderSize + kBlockSize - 1) / kBlockSize));
    Range range{MemoryBlock(std::size_t(end - start)), std::size_t(offset - start), size};
    for (std::uint64_t piece = start; piece < end; piece += kReadPiece) {
        const std::uint64_t pieceSize = std::min(kReadPiece, end - piece);
        char* const into = range.block.data() + (piece - start);
        if (!bytes->readAt(piece, into, std::size_t(pieceSize)))
            return std::nullopt;
        for (std::uint64_t at = 0; at < pieceSize; at += kBlockSize) {
            const std::uint64_t block = (piece + at - kHeaderSize) / kBlockSize;
            const std::uint64_t blockSize = std::min(kBlockSize, pieceSize - at);
            if (block >= checksums.size() ||
                checksumOf(into + at, std::size_t(blockSize)) != checksums[block])
                return std::nullopt;
        }
    }
    return range;
}

std::optional<std::vector<std::string>> KeptIndex::labels() const {
    const auto part = section(kLabels);
    if (!part)
        return std::nullopt;
    ByteCursor cursor(viewOf(part->data(), part->size));
    const auto count = cursor.u32le();
    // Each label takes at least its size's four bytes.
    if (!count || *count > cursor.remaining() / 4)
        return std::nullopt;
    std::vector<std::string> labels;
    labels.reserve(*count);
    std::unordered_set<std::string_view> seen;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto label = readText(cursor);
        if (!label || holdsZero(label->data(), label->size()) || !seen.insert(*label).second)
            return std::nullopt;
        labels.emplace_back(*label);
    }
    if (!cursor.atEnd())
        return std::nullopt;
    return labels;
}

namespace {

using Group = KeptIndex::Group;

bool passes(const TitleFilter& filter, const Group& group) {
    ZVData probe;
    probe.SetCdNumber(group.cdNumber);
    probe.SetCategory(group.category);
    return filter.passes(probe);
}

// The lines of one group: exactly its rows, each row inside the catalogue, each name inside.
bool readLines(ByteView lines, const Group& group, std::int32_t count, std::vector<KeptIndex::Line>& into) {
    ByteCursor cursor(lines);
    for (std::uint32_t i = 0; i < group.rows; ++i) {
        const auto row = cursor.u32le();
        const auto size = cursor.u32le();
        if (!row || !size || *row >= std::uint32_t(count))
            return false;
        const std::uint32_t nameSize = *size & ~kPresent;
        const auto name = cursor.take(nameSize);
        if (!name)
            return false;
        const auto* data = reinterpret_cast<const char*>(name->all().data());
        if (holdsZero(data, nameSize) || (nameSize > 0 && (*size & kPresent) == 0))
            return false;
        into.push_back({std::int32_t(*row), group.cdNumber, group.category,
                        (*size & kPresent) != 0 ? TextView(std::string_view(data, nameSize)) : std::nullopt});
    }
    return cursor.atEnd();
}

} // namespace

std::optional<std::vector<KeptIndex::Group>> KeptIndex::groups() const {
    const auto part = section(kGroups);
    if (!part)
        return std::nullopt;
    ByteCursor cursor(viewOf(part->data(), part->size));
    const auto count = cursor.u32le();
    if (!count || cursor.remaining() != std::uint64_t(*count) * kGroupSize)
        return std::nullopt;
    const Place& linesPlace = sections[kLines];
    std::vector<Group> groups;
    std::uint64_t rowsInAll = 0;
    std::optional<std::pair<std::int64_t, std::uint32_t>> previous;
    for (std::uint32_t g = 0; g < *count; ++g) {
        const auto cd = cursor.u32le();
        const auto category = cursor.u32le();
        const auto rows = cursor.u32le();
        const auto zero = cursor.u32le();
        const auto offset = cursor.u64le();
        const auto size = cursor.u64le();
        if (!size || *category > 0xff || *zero != 0 || *offset > linesPlace.size ||
            *size > linesPlace.size - *offset || *rows > std::uint64_t(recordCount) - rowsInAll)
            return std::nullopt;
        const std::pair<std::int64_t, std::uint32_t> order{std::int32_t(*cd), *category};
        if (previous && !(*previous < order))
            return std::nullopt;
        previous = order;
        rowsInAll += *rows;
        groups.push_back({std::int32_t(*cd), std::uint8_t(*category), *rows, *offset, *size});
    }
    if (rowsInAll != std::uint64_t(recordCount))
        return std::nullopt;
    return groups;
}

std::optional<std::vector<CdCategoryCount>> KeptIndex::heldCounts() const {
    const auto all = groups();
    if (!all)
        return std::nullopt;
    std::vector<CdCategoryCount> counts;
    counts.reserve(all->size());
    for (const Group& group : *all)
        counts.push_back({group.cdNumber, group.category, group.rows});
    return counts;
}

std::optional<KeptIndex::Lines> KeptIndex::linesPassing(const TitleFilter& filter) const {
    const auto all = groups();
    if (!all)
        return std::nullopt;
    const Place& linesPlace = sections[kLines];
    std::vector<Group> passing;
    for (const Group& group : *all)
        if (passes(filter, group))
            passing.push_back(group);

    Lines result;
    for (std::size_t g = 0; g < passing.size();) {
        // Groups next to each other in the section are read in one piece.
        std::size_t last = g;
        while (last + 1 < passing.size() &&
               passing[last + 1].linesOffset == passing[last].linesOffset + passing[last].linesSize)
            ++last;
        const std::uint64_t from = passing[g].linesOffset;
        const std::uint64_t size = passing[last].linesOffset + passing[last].linesSize - from;
        auto range = readRange(linesPlace.offset + from, size);
        if (!range)
            return std::nullopt;
        const ByteView view = viewOf(range->data(), range->size);
        for (std::size_t i = g; i <= last; ++i) {
            const auto lines = view.sub(passing[i].linesOffset - from, passing[i].linesSize);
            if (!lines || !readLines(*lines, passing[i], recordCount, result.lines))
                return std::nullopt;
        }
        result.bytes.push_back(std::move(range->block));
        g = last + 1;
    }
    // Catalogue order; a row named twice is a damaged index.
    std::vector<Line>& lines = result.lines;
    if (lines.size() > std::size_t(recordCount) / 8) {
        std::vector<Line> placed(std::size_t(recordCount), Line{-1, 0, 0, std::nullopt});
        for (const Line& line : lines) {
            if (placed[std::size_t(line.row)].row >= 0)
                return std::nullopt;
            placed[std::size_t(line.row)] = line;
        }
        std::size_t kept = 0;
        for (const Line& line : placed)
            if (line.row >= 0)
                lines[kept++] = line;
    } else {
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.row < b.row; });
        if (std::adjacent_find(lines.begin(), lines.end(),
                               [](const Line& a, const Line& b) { return a.row == b.row; }) != lines.end())
            return std::nullopt;
    }
    return result;
}

namespace {

// What the records of one index are checked against.
struct RecordBounds {
    int fileVersion;
    std::uint64_t catalogueSize;
};

// A record from its entry, its short texts the next in texts from textAt on; false when damaged.
bool recordFrom(ByteView entry, const RecordBounds& bounds, ZVData& record, std::string_view texts,
                std::uint64_t& textAt, const TextSource* from) {
    const int fileVersion = bounds.fileVersion;
    const std::uint64_t catalogueSize = bounds.catalogueSize;
    const std::uint8_t present = *entry.u8(kAtPresent);
    if (present >= 1U << kShortFields || entry.u16le(kAtPresent + 1) != 0)
        return false;
    const auto number = [&](std::uint64_t at) { return std::int32_t(*entry.u32le(at)); };
    const std::int32_t disc = number(12);
    if (fileVersion == 0 && disc != 1)
        return false;
    IndexAccess::setNumbers(record, number(0), *entry.u8(kAtCategory), number(4), number(8), disc);
    for (std::size_t f = 0; f < kShortFields; ++f) {
        const std::uint32_t size = *entry.u32le(kAtShortSizes + 4 * f);
        if ((present & (1U << f)) == 0) {
            if (size != 0)
                return false;
            continue;
        }
        if (textAt > texts.size() || size > texts.size() - textAt)
            return false;
        IndexAccess::setShortText(record, f, texts.substr(std::size_t(textAt), size));
        textAt += size;
    }
    for (std::size_t l = 0; l < 2; ++l) {
        const std::uint32_t size = *entry.u32le(kAtLongSizes + 4 * l);
        const std::uint64_t offset = *entry.u64le(kAtLongOffsets + 8 * l);
        if (offset == kNotInFile) {
            if (size != 0)
                return false;
            continue;
        }
        // A text the file cannot hold, or one a file of this version has not.
        if (size == 0 || size > std::uint32_t(INT32_MAX) || offset > catalogueSize ||
            size > catalogueSize - offset || (l == 1 && fileVersion < 2))
            return false;
        IndexAccess::placeLongText(record, l, from, offset, size);
    }
    return true;
}

} // namespace

bool KeptIndex::loadInto(ZVDatabase& database, std::unique_ptr<TextSource> source) const {
    if (database.GetCount() != 0 || !database.GetCdLabels().empty())
        return false;
    std::optional<std::vector<std::string>> labels = this->labels();
    if (!labels)
        return false;
    std::optional<Range> texts = section(kShortTexts);
    if (!texts || holdsZero(texts->data(), texts->size))
        return false;
    const Place& entries = sections[kRecords];
    if (entries.size != std::uint64_t(recordCount) * kRecordSize)
        return false;

    std::vector<ZVData> records(static_cast<std::size_t>(recordCount));
    std::uint64_t textAt = 0;
    const std::string_view textBytes = textOf(texts->data(), texts->size);
    // The entries are read a piece at a time: they are needed only while their records are made.
    std::optional<Range> piece;
    ByteView pieceView;
    std::size_t pieceFirst = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i % kEntriesPerPiece == 0) {
            const std::size_t count = std::min(kEntriesPerPiece, records.size() - i);
            piece = readRange(entries.offset + i * kRecordSize, count * kRecordSize);
            if (!piece)
                return false;
            pieceView = viewOf(piece->data(), piece->size);
            pieceFirst = i;
        }
        const ByteView entry = *pieceView.sub((i - pieceFirst) * kRecordSize, kRecordSize);
        if (!recordFrom(entry, {fileVersion, catalogueSize}, records[i], textBytes, textAt, source.get()))
            return false;
    }
    if (textAt != texts->size)
        return false;
    IndexAccess::assemble(database, fileVersion, std::move(records), std::move(*labels),
                          std::move(texts->block), std::move(source));
    return true;
}

std::optional<FirstScreen> KeptIndex::firstScreen(std::size_t first,
                                                  std::unique_ptr<TextSource> source) const {
    std::optional<std::vector<std::string>> labels = this->labels();
    std::optional<std::vector<CdCategoryCount>> held = heldCounts();
    const Place& entries = sections[kRecords];
    if (!labels || !held || entries.size != std::uint64_t(recordCount) * kRecordSize)
        return std::nullopt;
    const std::size_t count = std::min(first, std::size_t(recordCount));
    const std::optional<Range> entryBytes = readRange(entries.offset, count * kRecordSize);
    if (!entryBytes)
        return std::nullopt;
    const ByteView view = viewOf(entryBytes->data(), entryBytes->size);
    // Only the short texts of these records, the first of the section.
    std::uint64_t textsSize = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t f = 0; f < kShortFields; ++f)
            textsSize += *view.u32le(i * kRecordSize + kAtShortSizes + 4 * f);
    if (textsSize > sections[kShortTexts].size)
        return std::nullopt;
    std::optional<Range> texts = readRange(sections[kShortTexts].offset, textsSize);
    if (!texts || holdsZero(texts->data(), texts->size))
        return std::nullopt;
    std::vector<ZVData> records(count);
    std::uint64_t textAt = 0;
    const std::string_view textBytes = textOf(texts->data(), texts->size);
    for (std::size_t i = 0; i < count; ++i)
        if (!recordFrom(*view.sub(i * kRecordSize, kRecordSize), {fileVersion, catalogueSize}, records[i],
                        textBytes, textAt, source.get()))
            return std::nullopt;
    FirstScreen screen;
    screen.count = recordCount;
    screen.held = std::move(*held);
    screen.records = std::make_unique<ZVDatabase>();
    IndexAccess::assemble(*screen.records, fileVersion, std::move(records), std::move(*labels),
                          std::move(texts->block), std::move(source));
    return screen;
}

} // namespace zv
