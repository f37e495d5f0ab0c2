#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zv {

class ZVDatabase;

// The titles one CD of the series holds, by category.
struct CdTitles {
    std::int32_t cdNumber = 0;
    // Applications, games, various titles, and titles of any other category code.
    std::array<std::int64_t, 4> byCategory{};
    std::int64_t total = 0;
};

// CD numbers first to last, both included.
struct CdRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// Which CDs of the series the catalogue holds titles of, and which numbers are missing between
// the lowest and the highest held.
struct CdOverview {
    // In number order.
    std::vector<CdTitles> held;
    // In number order; none when the held CDs follow each other without a gap.
    std::vector<CdRange> missing;
};

// How many titles one CD has of one category code.
struct CdCategoryCount {
    std::int32_t cdNumber = 0;
    std::uint8_t category = 0;
    std::int64_t titles = 0;
};

// One pass over the titles. A CD whose titles were all removed is not held, whatever its label.
CdOverview OverviewOfCds(const ZVDatabase& database);
// The same from counts per CD and category (a kept index holds them), in any order; a count of
// no titles holds nothing.
CdOverview OverviewOfCds(std::span<const CdCategoryCount> counts);

} // namespace zv
