#pragma once

#include <cstdint>
#include <iterator>
#include <map>

namespace zv {

// The byte ranges of one file read so far, so that a small file cannot hand the same bytes to
// thousands of readers (entries sharing one payload, directory records sharing one extent).
class ReadRanges {
public:
    // True when some of these bytes were read before; otherwise they count as read from now on.
    // An empty range is never read.
    bool readBefore(std::uint64_t start, std::uint64_t count) {
        if (count == 0)
            return false;
        const std::uint64_t end = start + count;
        // The ranges do not overlap, so only the last one that starts before `end` can reach in.
        const auto after = ranges.lower_bound(end);
        if (after != ranges.begin() && std::prev(after)->second > start)
            return true;
        ranges.emplace(start, end);
        return false;
    }

private:
    // Start -> end; the ranges do not overlap.
    std::map<std::uint64_t, std::uint64_t> ranges;
};

} // namespace zv
