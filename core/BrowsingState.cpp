#include "BrowsingState.h"

#include "CatalogueDocument.h"

#include "catalogue/Database.h"
#include "catalogue/TitleFilter.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/StrToInt.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace zv {

namespace {

constexpr const char* kAllEntry = "All";
constexpr std::size_t kCdWordLength = 8; // "Zelvador"

// The text of a CD entry after the word "Zelvador" and its blank.
std::string_view cdNumberText(std::string_view entry) {
    if (entry.size() <= kCdWordLength)
        return {};
    std::string_view rest = entry.substr(kCdWordLength);
    if (rest.front() == ' ')
        rest.remove_prefix(1);
    return rest;
}

std::optional<std::int32_t> cdNumberOf(std::string_view label) {
    try {
        return StrToInt(cdNumberText(label));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

BrowsingState::BrowsingState(const CatalogueDocument& document, QObject* parent)
    : QObject(parent), document(document) {
    // The rows name records of the catalogue that goes: none until the new one is listed.
    connect(&document, &CatalogueDocument::aboutToReplace, this, [this] { setRows({}); });
    connect(&document, &CatalogueDocument::replaced, this, &BrowsingState::showReplacedCatalogue);
    connect(&document, &CatalogueDocument::completed, this, &BrowsingState::showCompleted);
}

bool BrowsingState::showsCategory(std::uint8_t category) const {
    switch (category) {
    case kCategoryGame:
        return games;
    case kCategoryApplication:
        return applications;
    case kCategoryVarious:
        return various;
    default:
        return true;
    }
}

const std::vector<std::int32_t>& BrowsingState::rows() const {
    fillIn();
    return shownRows;
}

std::int32_t BrowsingState::recordAt(int row) const {
    if (knownRecordAt(row) < 0 && row >= 0 && std::size_t(row) < shownRows.size())
        fillIn();
    return knownRecordAt(row);
}

std::int32_t BrowsingState::knownRecordAt(int row) const {
    if (row < 0 || std::size_t(row) >= shownRows.size())
        return -1;
    const std::int32_t record = shownRows[std::size_t(row)];
    return record >= 0 && record < document.readSoFar().GetCount() ? record : -1;
}

void BrowsingState::fillIn() const {
    if (!std::exchange(incomplete, false))
        return;
    shownRows = FilterTitles(document.catalogue(), filter());
    filledUntold = true;
}

void BrowsingState::showCompleted() {
    fillIn();
    if (std::exchange(filledUntold, false))
        emit rowsFilledIn();
}

std::vector<std::string> BrowsingState::selectorEntries() const {
    // One entry per CD, in the order of the numbers: "Zelvador 3" of a menu and "Zelvador 03" of
    // a catalogue name one CD, shown by the label that comes first in the catalogue's order.
    std::vector<std::pair<std::int32_t, const std::string*>> numbered;
    std::vector<std::string> entries{kAllEntry};
    std::vector<std::string> unnumbered;
    // Every label is read with the first screen.
    for (const std::string& label : document.readSoFar().GetCdLabels()) {
        const std::optional<std::int32_t> number = cdNumberOf(label);
        if (number)
            numbered.emplace_back(*number, &label);
        else
            unnumbered.push_back(label);
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t at = 0; at < numbered.size(); ++at)
        if (at == 0 || numbered[at].first != numbered[at - 1].first)
            entries.push_back(*numbered[at].second);
    // A label that names no number stays choosable (and says why it lists nothing), after the rest.
    entries.insert(entries.end(), unnumbered.begin(), unnumbered.end());
    return entries;
}

void BrowsingState::chooseEntry(const std::string& entry) {
    const std::string current = cd == 0 ? std::string(kAllEntry) : "Zelvador " + std::to_string(cd);
    if (entry == current)
        return;
    // A conversion error leaves the filter, the boxes and the list as they were.
    cd = entry == kAllEntry ? 0 : StrToInt(cdNumberText(entry));
    searchResult = false;
    rebuild();
    emit filterChanged();
}

void BrowsingState::showCategories(bool gamesShown, bool applicationsShown, bool variousShown) {
    games = gamesShown;
    applications = applicationsShown;
    various = variousShown;
    rebuild();
    emit filterChanged();
}

void BrowsingState::endSearchResult() {
    searchResult = false;
    rebuild();
    emit filterChanged();
}

bool BrowsingState::narrow(SearchField field, const QString& text) {
    // A letter the code page lacks is in no title; encoded, it would be a '?' that matches one.
    const std::optional<std::string> needle = codepage::encodeExactly(text);
    if (!needle)
        return false;
    std::vector<std::int32_t> hits = SearchRows(document.catalogue(), rows(), field, *needle);
    if (hits.empty())
        return false;
    setRows(std::move(hits));
    searchResult = true;
    emit filterChanged();
    return true;
}

TitleFilter BrowsingState::filter() const {
    TitleFilter filter;
    filter.cdNumber = cd;
    filter.games = games;
    filter.applications = applications;
    filter.various = various;
    return filter;
}

void BrowsingState::rebuild() {
    // Right after the start, the first screen's rows, the rest following without a wait.
    if (std::optional<std::vector<std::int32_t>> soFar = document.rowsSoFar(filter())) {
        setRows(std::move(*soFar), true);
        return;
    }
    std::vector<std::int32_t> rows = std::move(spareRows);
    FilterTitles(document.catalogue(), filter(), rows);
    setRows(std::move(rows));
}

void BrowsingState::setRows(std::vector<std::int32_t> rows, bool soFar) {
    emit rowsAboutToChange();
    incomplete = soFar;
    filledUntold = false;
    shownRows.swap(rows);
    spareRows = std::move(rows);
    emit rowsChanged();
}

// A search result stays one, but the rows are the new catalogue's for "All" and the boxes' ticks.
void BrowsingState::showReplacedCatalogue() {
    cd = 0;
    rebuild();
    emit filterChanged();
    emit catalogueReplaced();
}

} // namespace zv
