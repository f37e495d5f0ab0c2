#include "ShowInList.h"

#include "BrowsingState.h"

#include "catalogue/Database.h"
#include "platform/Errors.h"
#include "platform/StrToInt.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace zv {

namespace {

constexpr std::string_view kAllEntry = "All";
constexpr std::string_view kCdWord = "Zelvador";

// The CD number of a selector entry as choosing it reads it; none for "All" and for an entry
// whose number does not convert.
std::optional<std::int32_t> numberOf(std::string_view entry) {
    if (entry == kAllEntry || entry.size() <= kCdWord.size())
        return std::nullopt;
    std::string_view rest = entry.substr(kCdWord.size());
    if (rest.front() == ' ')
        rest.remove_prefix(1);
    try {
        return StrToInt(rest);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::string entryOf(const BrowsingState& state, std::int32_t cd) {
    for (const std::string& entry : state.selectorEntries())
        if (numberOf(entry) == cd)
            return entry;
    return std::string(kAllEntry);
}

} // namespace

ListPlace ShowCdInList(BrowsingState& state, std::int32_t cd) {
    // CD 0 would stand for "All": its entry, if any, lists every CD, and so does this.
    ListPlace place{cd == 0 ? std::string(kAllEntry) : entryOf(state, cd)};
    state.chooseEntry(place.entry);
    // Choosing the entry already chosen changes nothing, a search result included.
    if (state.isSearchResult())
        state.endSearchResult();
    return place;
}

ListPlace ShowTitleInList(BrowsingState& state, const ZVDatabase& catalogue, std::int32_t record) {
    if (record < 0 || record >= catalogue.GetCount())
        return {};
    const ZVData& title = catalogue.GetItem(record);
    ListPlace place = ShowCdInList(state, title.GetCdNumber());
    const std::uint8_t category = title.GetCategory();
    if (!state.showsCategory(category))
        state.showCategories(state.showsCategory(kCategoryGame) || category == kCategoryGame,
                             state.showsCategory(kCategoryApplication) || category == kCategoryApplication,
                             state.showsCategory(kCategoryVarious) || category == kCategoryVarious);
    // The rows are in catalogue order.
    const std::vector<std::int32_t>& rows = state.rows();
    const auto at = std::lower_bound(rows.begin(), rows.end(), record);
    if (at != rows.end() && *at == record)
        place.row = int(at - rows.begin());
    return place;
}

} // namespace zv
