#include "Database.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zv {

namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint64_t);

// A comparison of two records follows pointers into scattered memory; the first name bytes and
// the CD number, held next to each other, decide most comparisons alone, and the name's bytes
// are reached from the key itself for the others.
struct SortKey {
    std::int64_t cdNumber;
    std::uint64_t namePrefix;
    std::string_view name;
    std::int32_t position;
};

// The first eight name bytes as one big-endian number: comparing two of them orders the names
// as the byte-wise comparison does, or ties (then the whole names decide).
std::uint64_t namePrefixOf(const ZVData& record) {
    const TextView name = record.GetName();
    unsigned char bytes[kPrefixBytes] = {};
    if (name)
        std::memcpy(bytes, name->data(), std::min(name->size(), kPrefixBytes));
    std::uint64_t prefix = 0;
    for (const unsigned char byte : bytes)
        prefix = (prefix << 8) | byte;
    return prefix;
}

} // namespace

std::vector<std::int32_t> ZVDatabase::SortedPositions(bool byCdNumberFirst, std::size_t from) const {
    std::vector<SortKey> keys;
    keys.reserve(records.size() - from);
    for (std::size_t i = from; i < records.size(); ++i) {
        const ZVData& record = records[i];
        keys.push_back({byCdNumberFirst ? record.cdNumber : 0, namePrefixOf(record),
                        record.GetName().value_or(std::string_view()), std::int32_t(i)});
    }
    // The same order as CompareByName, after the CD number: string_view compares bytes unsigned.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.cdNumber != b.cdNumber)
            return a.cdNumber < b.cdNumber;
        if (a.namePrefix != b.namePrefix)
            return a.namePrefix < b.namePrefix;
        return a.name.compare(b.name) < 0;
    });
    std::vector<std::int32_t> positions;
    positions.reserve(keys.size());
    for (const SortKey& key : keys)
        positions.push_back(key.position);
    return positions;
}

} // namespace zv
