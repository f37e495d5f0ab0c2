/*
 * Turns a filter into catalogue positions in one linear pass: each record is tested by passes(),
 * first on its CD number, then on its category.
 */
#include "TitleFilter.h"

#include "Database.h"

namespace zv {

bool TitleFilter::passes(const ZVData& record) const {
    if (cdNumber != 0 && record.GetCdNumber() != cdNumber)
        return false;
    switch (record.GetCategory()) {
    case kCategoryApplication:
        return applications;
    case kCategoryGame:
        return games;
    case kCategoryVarious:
        return various;
    default:
        return unknown;
    }
}

std::vector<std::int32_t> FilterTitles(const ZVDatabase& database, const TitleFilter& filter) {
    std::vector<std::int32_t> rows;
    FilterTitles(database, filter, rows);
    return rows;
}

void FilterTitles(const ZVDatabase& database, const TitleFilter& filter, std::vector<std::int32_t>& rows) {
    const std::int32_t count = database.GetCount();
    // Room for the worst case, so hits are stored by index; passed never overtakes position. With
    // 5 titles of which 1 and 3 pass, rows ends as {1, 3}.
    rows.resize(std::size_t(count));
    std::size_t passed = 0;
    for (std::int32_t position = 0; position < count; ++position)
        if (filter.passes(database.GetItem(position)))
            rows[passed++] = position;
    rows.resize(passed);
}

} // namespace zv
