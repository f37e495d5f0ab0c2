#include "Database.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint64_t);

// A comparison of two records follows pointers into scattered heap memory; the first name
// bytes and the CD number, held next to each other, decide almost every comparison alone.
struct SortKey {
    std::int64_t cdNumber;
    std::uint64_t namePrefix;
    ZVData* record;
};

// The first eight name bytes as one big-endian number: comparing two of them orders the names
// as the byte-wise comparison does, or ties (then the whole names decide).
std::uint64_t namePrefixOf(const ZVData& record) {
    const Text& name = record.GetName();
    unsigned char bytes[kPrefixBytes] = {};
    if (name)
        std::memcpy(bytes, name->data(), std::min(name->size(), kPrefixBytes));
    std::uint64_t prefix = 0;
    for (const unsigned char byte : bytes)
        prefix = (prefix << 8) | byte;
    return prefix;
}

} // namespace

void ZVDatabase::SortRecords(bool byCdNumberFirst) {
    std::vector<SortKey> keys;
    keys.reserve(records.size());
    for (auto& record : records)
        keys.push_back({byCdNumberFirst ? record->cdNumber : 0, namePrefixOf(*record), record.release()});
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.cdNumber != b.cdNumber)
            return a.cdNumber < b.cdNumber;
        if (a.namePrefix != b.namePrefix)
            return a.namePrefix < b.namePrefix;
        return CompareByName(*a.record, *b.record) < 0;
    });
    for (std::size_t i = 0; i < keys.size(); ++i)
        records[i].reset(keys[i].record);
}

} // namespace zv
