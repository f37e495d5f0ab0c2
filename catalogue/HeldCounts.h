#pragma once

#include <cstdint>
#include <unordered_map>

namespace zv {

// The key of a CD number and category in the catalogue's counts of held titles.
inline std::uint64_t HeldKey(std::int32_t cdNumber, std::uint8_t category) {
    return std::uint64_t(std::uint32_t(cdNumber)) << 8 | category;
}

// Counts titles per CD and category as a file is read. A file's titles come CD by CD, so a run of
// equal keys costs one look-up in the catalogue's counts.
class HeldCounter {
public:
    explicit HeldCounter(std::unordered_map<std::uint64_t, std::int64_t>& counts) : counts(counts) {}

    void add(std::int32_t cdNumber, std::uint8_t category) {
        const std::uint64_t key = HeldKey(cdNumber, category);
        if (run > 0 && key != runKey)
            flush();
        runKey = key;
        ++run;
    }
    void flush() {
        if (run > 0)
            counts[runKey] += run;
        run = 0;
    }

private:
    std::unordered_map<std::uint64_t, std::int64_t>& counts;
    std::uint64_t runKey = 0;
    std::int64_t run = 0;
};

} // namespace zv
