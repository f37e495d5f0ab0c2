#include "IndexAccess.h"
#include "IndexFormat.h"
#include "KeptIndex.h"

#include "zelvador/Version.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

using namespace indexformat;

namespace {

// Bytes go out in pieces of whole blocks, each block's checksum taken on the way.
class BlockStream {
public:
    explicit BlockStream(IndexOutput& out) : out(out) { buffer.reserve(kPiece); }

    // Bytes written after the header.
    std::uint64_t position() const { return written + buffer.size(); }

    void write(const void* bytes, std::size_t size) {
        const auto* from = static_cast<const char*>(bytes);
        while (size > 0) {
            const std::size_t part = std::min(size, kPiece - buffer.size());
            buffer.insert(buffer.end(), from, from + part);
            from += part;
            size -= part;
            if (buffer.size() == kPiece)
                flush();
        }
    }
    void u32(std::uint32_t value) {
        const std::array<char, 4> bytes = {char(value), char(value >> 8), char(value >> 16),
                                           char(value >> 24)};
        write(bytes.data(), bytes.size());
    }
    void u64(std::uint64_t value) {
        u32(std::uint32_t(value));
        u32(std::uint32_t(value >> 32));
    }
    void text(std::string_view bytes) {
        u32(std::uint32_t(bytes.size()));
        write(bytes.data(), bytes.size());
    }
    void padToBlock() {
        static const std::array<char, 4096> zeros{};
        while (position() % kBlockSize != 0)
            write(zeros.data(),
                  std::size_t(std::min<std::uint64_t>(zeros.size(), kBlockSize - position() % kBlockSize)));
    }
    // The data ends here: the last block's checksum too; the checksums, in order.
    const std::vector<std::uint64_t>& finish() {
        flush();
        return checksums;
    }
    // Bytes after the data, not checksummed block by block.
    void writeRaw(const void* bytes, std::size_t size) { out.append(static_cast<const char*>(bytes), size); }

private:
    static constexpr std::size_t kPiece = std::size_t(kBlockSize) * 256;

    void flush() {
        for (std::size_t at = 0; at < buffer.size(); at += std::size_t(kBlockSize)) {
            const std::size_t size = std::min(buffer.size() - at, std::size_t(kBlockSize));
            checksums.push_back(checksumOf(buffer.data() + at, size));
        }
        out.append(buffer.data(), buffer.size());
        written += buffer.size();
        buffer.clear();
    }

    IndexOutput& out;
    std::vector<char> buffer;
    std::uint64_t written = 0;
    std::vector<std::uint64_t> checksums;
};

void put32(char* at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        at[i] = char(value >> (8 * i));
}
void put64(char* at, std::uint64_t value) {
    put32(at, std::uint32_t(value));
    put32(at + 4, std::uint32_t(value >> 32));
}

// The CD numbers and categories of the records, as groups in their order, and each record's group.
struct Grouping {
    std::vector<std::uint64_t> keys; // HeldKey order is not numeric for negative CDs: sorted apart
    std::vector<std::uint32_t> groupOf;
};

std::int64_t cdOfKey(std::uint64_t key) {
    return std::int32_t(std::uint32_t(key >> 8));
}

Grouping groupRecords(const std::vector<ZVData>& records) {
    // Real CD numbers are small: their groups are found in a table, the rare others in a map.
    constexpr std::int32_t kDenseCds = 1 << 16;
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::vector<std::uint32_t> dense(std::size_t(kDenseCds) * 4, kNone);
    std::unordered_map<std::uint64_t, std::uint32_t> others;
    Grouping grouping;
    grouping.groupOf.reserve(records.size());
    for (const ZVData& record : records) {
        const std::int32_t cd = record.GetCdNumber();
        const std::uint8_t category = record.GetCategory();
        const std::uint64_t key = HeldKey(cd, category);
        std::uint32_t* slot = nullptr;
        if (cd >= 0 && cd < kDenseCds && category < 4)
            slot = &dense[std::size_t(cd) * 4 + category];
        else
            slot = &others.try_emplace(key, kNone).first->second;
        if (*slot == kNone) {
            *slot = std::uint32_t(grouping.keys.size());
            grouping.keys.push_back(key);
        }
        grouping.groupOf.push_back(*slot);
    }
    // Groups in the order of CD number, then category.
    std::vector<std::uint32_t> order(grouping.keys.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::uint64_t ka = grouping.keys[a];
        const std::uint64_t kb = grouping.keys[b];
        return cdOfKey(ka) != cdOfKey(kb) ? cdOfKey(ka) < cdOfKey(kb) : (ka & 0xff) < (kb & 0xff);
    });
    std::vector<std::uint32_t> rank(order.size());
    std::vector<std::uint64_t> sortedKeys(order.size());
    for (std::uint32_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = r;
        sortedKeys[r] = grouping.keys[order[r]];
    }
    grouping.keys = std::move(sortedKeys);
    for (std::uint32_t& group : grouping.groupOf)
        group = rank[group];
    return grouping;
}

std::uint32_t nameBytes(const ZVData& record) {
    const TextView name = record.GetName();
    return name ? std::uint32_t(name->size()) : 0;
}

// The lines section in memory: each group's lines in catalogue order, filled in one pass over
// the records in their order.
std::vector<char> linesOf(const std::vector<ZVData>& records, const Grouping& grouping,
                          std::vector<std::uint64_t>& groupStart, std::vector<std::uint64_t>& groupSize,
                          std::vector<std::uint32_t>& groupRows) {
    const std::size_t groups = grouping.keys.size();
    groupSize.assign(groups, 0);
    groupRows.assign(groups, 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        groupSize[grouping.groupOf[i]] += 8 + nameBytes(records[i]);
        ++groupRows[grouping.groupOf[i]];
    }
    groupStart.assign(groups, 0);
    std::uint64_t total = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        groupStart[g] = total;
        total += groupSize[g];
    }
    std::vector<char> lines(total);
    std::vector<std::uint64_t> cursor = groupStart;
    for (std::size_t i = 0; i < records.size(); ++i) {
        char* at = lines.data() + cursor[grouping.groupOf[i]];
        const TextView name = records[i].GetName();
        const std::uint32_t size = nameBytes(records[i]);
        put32(at, std::uint32_t(i));
        put32(at + 4, size | (name ? kPresent : 0));
        if (size > 0)
            std::memcpy(at + 8, name->data(), size);
        cursor[grouping.groupOf[i]] += 8 + size;
    }
    return lines;
}

void writeRecord(BlockStream& stream, const ZVData& record) {
    std::array<char, kRecordSize> entry{};
    put32(entry.data(), std::uint32_t(record.GetCdNumber()));
    put32(entry.data() + 4, std::uint32_t(record.GetSizeMb()));
    put32(entry.data() + 8, std::uint32_t(record.GetMemory()));
    put32(entry.data() + 12, std::uint32_t(record.GetDisc()));
    entry[kAtCategory] = char(record.GetCategory());
    std::uint8_t present = 0;
    for (std::size_t f = 0; f < kShortFields; ++f) {
        const TextView text = IndexAccess::shortText(record, f);
        if (text)
            present = std::uint8_t(present | (1U << f));
        put32(entry.data() + kAtShortSizes + 4 * f, text ? std::uint32_t(text->size()) : 0);
    }
    entry[kAtPresent] = char(present);
    for (std::size_t l = 0; l < 2; ++l) {
        const std::uint64_t offset = IndexAccess::longOffset(record, l);
        put32(entry.data() + kAtLongSizes + 4 * l,
              offset == kNotInFile ? 0 : IndexAccess::longSize(record, l));
        put64(entry.data() + kAtLongOffsets + 8 * l, offset);
    }
    stream.write(entry.data(), entry.size());
}

} // namespace

bool CanKeepIndex(const ZVDatabase& database) {
    const auto& records = IndexAccess::records(database);
    return std::all_of(records.begin(), records.end(),
                       [](const ZVData& r) { return IndexAccess::asRead(r); });
}

void WriteIndex(const ZVDatabase& database, const IndexKey& key, IndexOutput& out) {
    const std::vector<ZVData>& records = IndexAccess::records(database);
    std::array<char, kHeaderSize> header{};
    out.append(header.data(), header.size());
    BlockStream stream(out);
    std::array<std::uint64_t, std::size_t{2} * kSections> places{};
    const auto begin = [&](Section section) {
        stream.padToBlock();
        places[std::size_t{2} * section] = kHeaderSize + stream.position();
    };
    const auto end = [&](Section section) {
        places[std::size_t{2} * section + 1] =
            kHeaderSize + stream.position() - places[std::size_t{2} * section];
    };

    begin(kKey);
    stream.text(key.path);
    stream.text(key.codePage);
    stream.text(key.locale);
    end(kKey);

    begin(kLabels);
    stream.u32(std::uint32_t(database.GetCdLabels().size()));
    for (const std::string& label : database.GetCdLabels())
        stream.text(label);
    end(kLabels);

    const Grouping grouping = groupRecords(records);
    std::vector<std::uint64_t> groupStart;
    std::vector<std::uint64_t> groupSize;
    std::vector<std::uint32_t> groupRows;
    {
        const std::vector<char> lines = linesOf(records, grouping, groupStart, groupSize, groupRows);
        begin(kGroups);
        stream.u32(std::uint32_t(grouping.keys.size()));
        for (std::size_t g = 0; g < grouping.keys.size(); ++g) {
            stream.u32(std::uint32_t(grouping.keys[g] >> 8));
            stream.u32(std::uint32_t(grouping.keys[g] & 0xff));
            stream.u32(groupRows[g]);
            stream.u32(0);
            stream.u64(groupStart[g]);
            stream.u64(groupSize[g]);
        }
        end(kGroups);
        begin(kLines);
        stream.write(lines.data(), lines.size());
        end(kLines);
    }

    begin(kRecords);
    for (const ZVData& record : records)
        writeRecord(stream, record);
    end(kRecords);

    begin(kShortTexts);
    for (const ZVData& record : records)
        for (std::size_t f = 0; f < kShortFields; ++f)
            if (const TextView text = IndexAccess::shortText(record, f))
                stream.write(text->data(), text->size());
    end(kShortTexts);

    stream.padToBlock();
    const std::vector<std::uint64_t>& checksums = stream.finish();
    places[std::size_t{2} * kChecksums] = kHeaderSize + stream.position();
    places[std::size_t{2} * kChecksums + 1] = checksums.size() * 8;
    std::vector<char> table(checksums.size() * 8);
    for (std::size_t i = 0; i < checksums.size(); ++i)
        put64(table.data() + 8 * i, checksums[i]);
    stream.writeRaw(table.data(), table.size());

    std::memcpy(header.data(), kMagic.data(), kMagic.size());
    put32(header.data() + kAtLayout, kLayout);
    put32(header.data() + kAtLayout + 4, std::uint32_t(kHeaderSize));
    std::strncpy(header.data() + kAtProgram, ZV_VERSION, kProgramBytes - 1);
    put64(header.data() + kAtDevice, key.identity.device);
    put64(header.data() + kAtInode, key.identity.inode);
    put64(header.data() + kAtSize, std::uint64_t(key.identity.size));
    put64(header.data() + kAtModified, std::uint64_t(key.identity.modifiedNs));
    put64(header.data() + kAtChanged, std::uint64_t(key.identity.changedNs));
    put32(header.data() + kAtVersion, std::uint32_t(database.GetVersion()));
    put32(header.data() + kAtCount, std::uint32_t(database.GetCount()));
    put32(header.data() + kAtCount + 4, std::uint32_t(kBlockSize));
    put32(header.data() + kAtCount + 8, kSections);
    for (std::size_t i = 0; i < places.size(); ++i)
        put64(header.data() + kAtSections + 8 * i, places[i]);
    put64(header.data() + kAtChecksumsHash, checksumOf(table.data(), table.size()));
    put64(header.data() + kAtHeaderHash, checksumOf(header.data(), kAtHeaderHash));
    out.writeHeader(header.data(), header.size());
}

} // namespace zv
