#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zv {

// The key of a CD number and category in the catalogue's counts of held titles.
inline std::uint64_t HeldKey(std::int32_t cdNumber, std::uint8_t category) {
    return std::uint64_t(std::uint32_t(cdNumber)) << 8 | category;
}

// Counts titles per CD and category as a file is read, then adds them to the catalogue's counts.
// A file's titles come in any CD order: the CD numbers of real CDs count in a small table of
// their own, which stays in the cache, and only the others in the catalogue's hash map.
class HeldCounter {
public:
    explicit HeldCounter(std::unordered_map<std::uint64_t, std::int64_t>& counts)
        : counts(counts), small(kSmallCds * kSmallCategories) {}

    void add(std::int32_t cdNumber, std::uint8_t category) {
        if (cdNumber >= 0 && cdNumber < kSmallCds && category < kSmallCategories)
            ++small[std::size_t(cdNumber) * kSmallCategories + category];
        else
            ++counts[HeldKey(cdNumber, category)];
    }
    // Adds the table's counts to the catalogue's; call once at the end.
    void flush() {
        for (std::size_t i = 0; i < small.size(); ++i)
            if (small[i] > 0)
                counts[HeldKey(std::int32_t(i / kSmallCategories), std::uint8_t(i % kSmallCategories))] +=
                    small[i];
        small.assign(small.size(), 0);
    }

private:
    static constexpr std::int32_t kSmallCds = 1024;
    static constexpr std::uint8_t kSmallCategories = 4;

    std::unordered_map<std::uint64_t, std::int64_t>& counts;
    std::vector<std::int64_t> small;
};

} // namespace zv
