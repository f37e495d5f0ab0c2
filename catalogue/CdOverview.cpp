#include "CdOverview.h"

#include "Database.h"

#include <algorithm>
#include <unordered_map>

namespace zv {

namespace {

std::size_t categoryColumn(std::uint8_t category) {
    switch (category) {
    case kCategoryApplication:
        return 0;
    case kCategoryGame:
        return 1;
    case kCategoryVarious:
        return 2;
    default:
        return 3;
    }
}

// The gaps between neighbours of the held CDs, which are in number order.
std::vector<CdRange> missingBetween(const std::vector<CdTitles>& held) {
    std::vector<CdRange> missing;
    for (std::size_t i = 1; i < held.size(); ++i) {
        // Wide, so that CDs near the ends of the number range cannot overflow.
        const std::int64_t after = std::int64_t(held[i - 1].cdNumber) + 1;
        const std::int64_t before = std::int64_t(held[i].cdNumber) - 1;
        if (after <= before)
            missing.push_back({std::int32_t(after), std::int32_t(before)});
    }
    return missing;
}

} // namespace

CdOverview OverviewOfCds(const ZVDatabase& database) {
    CdOverview overview;
    // CD number -> its place in held. Titles of one CD often follow each other: the last CD is
    // remembered, which spares most look-ups.
    std::unordered_map<std::int32_t, std::size_t> places;
    std::size_t last = 0;
    for (std::int32_t i = 0; i < database.GetCount(); ++i) {
        const ZVData& record = database.GetItem(i);
        const std::int32_t cd = record.GetCdNumber();
        if (overview.held.empty() || overview.held[last].cdNumber != cd) {
            const auto [place, added] = places.try_emplace(cd, overview.held.size());
            if (added)
                overview.held.push_back({cd, {}, 0});
            last = place->second;
        }
        CdTitles& titles = overview.held[last];
        ++titles.byCategory[categoryColumn(record.GetCategory())];
        ++titles.total;
    }
    std::sort(overview.held.begin(), overview.held.end(),
              [](const CdTitles& a, const CdTitles& b) { return a.cdNumber < b.cdNumber; });
    overview.missing = missingBetween(overview.held);
    return overview;
}

} // namespace zv
