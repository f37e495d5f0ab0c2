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
        : counts(counts), small(std::size_t(kSmallCds) * kSmallCategories) {}

    void add(std::int32_t cdNumber, std::uint8_t category) {
        if (cdNumber < 0 || cdNumber >= kSmallCds || category >= kSmallCategories) {
            ++counts[HeldKey(cdNumber, category)];
            return;
        }
        const std::size_t at = std::size_t(cdNumber) * kSmallCategories + category;
        if (small[at]++ == 0)
            used.push_back(at);
    }
    // Adds the table's counts to the catalogue's; call once at the end.
    void flush() {
        for (const std::size_t at : used) {
            const auto cdNumber = std::int32_t(at / kSmallCategories);
            counts[HeldKey(cdNumber, std::uint8_t(at % kSmallCategories))] += small[at];
            small[at] = 0;
        }
        used.clear();
    }

private:
    static constexpr std::int32_t kSmallCds = 1024;
    static constexpr std::uint8_t kSmallCategories = 4;

    std::unordered_map<std::uint64_t, std::int64_t>& counts;
    std::vector<std::int64_t> small;
    // The places of small in use, in the order first counted.
    std::vector<std::size_t> used;
};

} // namespace zv
