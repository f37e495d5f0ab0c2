#include "CdOverview.h"

#include "Database.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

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

// Adds up titles per CD. Titles of one CD often follow each other: the last CD is remembered,
// which spares most look-ups.
class CdCounter {
public:
    void add(std::int32_t cd, std::uint8_t category, std::int64_t titles) {
        if (titles <= 0)
            return;
        if (overview.held.empty() || overview.held[last].cdNumber != cd) {
            const auto [place, added] = places.try_emplace(cd, overview.held.size());
            if (added)
                overview.held.push_back({cd, {}, 0});
            last = place->second;
        }
        CdTitles& held = overview.held[last];
        held.byCategory[categoryColumn(category)] += titles;
        held.total += titles;
    }

    CdOverview finish() {
        std::sort(overview.held.begin(), overview.held.end(),
                  [](const CdTitles& a, const CdTitles& b) { return a.cdNumber < b.cdNumber; });
        overview.missing = missingBetween(overview.held);
        return std::move(overview);
    }

private:
    CdOverview overview;
    // CD number -> its place in held.
    std::unordered_map<std::int32_t, std::size_t> places;
    std::size_t last = 0;
};

} // namespace

CdOverview OverviewOfCds(const ZVDatabase& database) {
    CdCounter counter;
    for (std::int32_t i = 0; i < database.GetCount(); ++i) {
        const ZVData& record = database.GetItem(i);
        counter.add(record.GetCdNumber(), record.GetCategory(), 1);
    }
    return counter.finish();
}

CdOverview OverviewOfCds(std::span<const CdCategoryCount> counts) {
    CdCounter counter;
    for (const CdCategoryCount& count : counts)
        counter.add(count.cdNumber, count.category, count.titles);
    return counter.finish();
}

} // namespace zv
