#include "Database.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zv {

std::string ZVData::CdLabel() const {
    return std::string(cdNumber < 10 ? "Zelvador 0" : "Zelvador ") + std::to_string(cdNumber);
}

std::string ZVData::CategoryName() const {
    switch (category) {
    case kCategoryApplication:
        return "Application";
    case kCategoryGame:
        return "Game";
    case kCategoryVarious:
        return "Various";
    default:
        return "Unknown";
    }
}

namespace {

std::string_view nameOf(const ZVData& record) {
    const Text& name = record.GetName();
    return name ? std::string_view(*name) : std::string_view();
}

} // namespace

int CompareByName(const ZVData& a, const ZVData& b) {
    // std::string_view compares through char_traits<char>, which orders bytes as unsigned.
    const int result = nameOf(a).compare(nameOf(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CompareByCdAndName(const ZVData& a, const ZVData& b) {
    if (a.GetCdNumber() != b.GetCdNumber())
        return a.GetCdNumber() < b.GetCdNumber() ? -1 : 1;
    return CompareByName(a, b);
}

ZVData& ZVDatabase::GetItem(std::int32_t position) const {
    if (position < 0 || std::size_t(position) >= records.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    return *records[std::size_t(position)];
}

bool ZVDatabase::HasEntries(std::int32_t cdNumber, std::uint8_t category) const {
    return std::any_of(records.begin(), records.end(), [&](const auto& record) {
        return record->cdNumber == cdNumber && record->category == category;
    });
}

void ZVDatabase::DeleteEntries(std::int32_t cdNumber, std::uint8_t category) {
    std::erase_if(records, [&](const auto& record) {
        return record->cdNumber == cdNumber && record->category == category;
    });
}

void ZVDatabase::SortByName() {
    SortRecords(false);
}

void ZVDatabase::AppendRecord(std::unique_ptr<ZVData> record) {
    records.push_back(std::move(record));
}

namespace {

bool labelLess(const std::string& a, const std::string& b) {
    return codepage::compareCaseInsensitive(a, b) < 0;
}

} // namespace

void ZVDatabase::AddCdLabel(const std::string& label) {
    if (knownLabels.contains(label))
        return;
    const auto at = std::lower_bound(cdLabels.begin(), cdLabels.end(), label, labelLess);
    if (at == cdLabels.end() || codepage::compareCaseInsensitive(*at, label) != 0)
        cdLabels.insert(at, label);
    knownLabels.insert(label);
}

void ZVDatabase::AddCdLabels(const std::vector<std::string>& labels) {
    std::vector<std::string> fresh;
    for (const std::string& label : labels)
        if (knownLabels.insert(label).second)
            fresh.push_back(label);
    // Stable, so that of labels that compare equal the first added stays, as with AddCdLabel.
    std::stable_sort(fresh.begin(), fresh.end(), labelLess);
    std::vector<std::string> merged;
    merged.reserve(cdLabels.size() + fresh.size());
    auto held = cdLabels.begin();
    for (std::string& label : fresh) {
        while (held != cdLabels.end() && labelLess(*held, label))
            merged.push_back(std::move(*held++));
        const bool equalToHeld = held != cdLabels.end() && !labelLess(label, *held);
        const bool equalToPrevious = !merged.empty() && !labelLess(merged.back(), label);
        if (!equalToHeld && !equalToPrevious)
            merged.push_back(std::move(label));
    }
    std::move(held, cdLabels.end(), std::back_inserter(merged));
    cdLabels = std::move(merged);
}

} // namespace zv
