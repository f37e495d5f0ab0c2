#pragma once

#include <cstdint>
#include <vector>

namespace zv {

class ZVData;
class ZVDatabase;

// Which titles a list shows: those of one CD (or of all) in the categories let through. A
// category code other than the three known ones counts as unknown.
struct TitleFilter {
    // 0 lets every CD through.
    std::int32_t cdNumber = 0;
    bool applications = true;
    bool games = true;
    bool various = true;
    bool unknown = true;

    bool passes(const ZVData& record) const;
};

// The positions of the titles that pass, in catalogue order.
std::vector<std::int32_t> FilterTitles(const ZVDatabase& database, const TitleFilter& filter);
// The same into rows, whose memory is used again: a list rebuilt at each click of a box must not
// take fresh pages for a million rows every time.
void FilterTitles(const ZVDatabase& database, const TitleFilter& filter, std::vector<std::int32_t>& rows);

} // namespace zv
