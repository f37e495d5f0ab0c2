#include "Database.h"

#include "HeldCounter.h"
#include "TextArena.h"
#include "TextSource.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zv {

// ownTexts is left out of the list and starts empty, so that setText makes a new array for the
// copy. A long text that cannot be read makes the construction fail.
ZVData::ZVData(const ZVData& other)
    : cdNumber(other.cdNumber), category(other.category), sizeMb(other.sizeMb), memory(other.memory),
      disc(other.disc), textData(other.textData), textSize(other.textSize), textOffset(other.textOffset),
      textSource(other.textSource) {
    // Refers to the other's texts only until it has copies of its own.
    ownAllTexts();
}

ZVData& ZVData::operator=(const ZVData& other) {
    if (this != &other) {
        // The copy may throw while it reads long texts; made apart, it leaves this record as it
        // was. The move that follows cannot throw.
        ZVData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

namespace {

// The length up to the first zero byte, or size when there is none: the four bytes a, b, 0, c give
// 2.
std::size_t untilZero(const char* data, std::size_t size) {
    const void* zero = std::memchr(data, 0, size);
    return zero ? std::size_t(static_cast<const char*>(zero) - data) : size;
}

} // namespace

void ZVData::setText(TextField field, std::string&& value) {
    value.resize(untilZero(value.data(), value.size()));
    if (value.size() > std::numeric_limits<std::uint32_t>::max())
        throw ZVError(
            QCoreApplication::translate("Catalogue", "A text of %1 bytes is too long for a catalogue file")
                .arg(value.size()));
    if (!ownTexts)
        ownTexts = std::make_unique<std::array<std::string, kTextFields>>();
    std::string& own = (*ownTexts)[field];
    own = std::move(value);
    textData[field] = own.data();
    textSize[field] = std::uint32_t(own.size());
    if (field >= kDescription)
        textOffset[field - kDescription] = kNotInFile;
}

// Nothing is copied, so the bytes must outlive the record's use of them. The place in the file is
// left alone, which suits the short texts, as they have none.
void ZVData::referText(TextField field, std::string_view kept) {
    textData[field] = kept.data();
    textSize[field] = std::uint32_t(kept.size());
}

void ZVData::placeText(TextField field, const TextSource* source, std::uint64_t offset, std::uint32_t size) {
    // A null pointer makes inMemory answer absent, so the text is reached through its offset. The
    // size is the stored one; a zero byte inside is looked for only when longText reads the bytes.
    textData[field] = nullptr;
    textSize[field] = size;
    textOffset[field - kDescription] = offset;
    textSource = source;
}

Text ZVData::longText(TextField field) const {
    const std::uint64_t offset = fileOffset(field);
    if (offset == kNotInFile) {
        const TextView held = inMemory(field);
        return held ? Text(std::string(*held)) : std::nullopt;
    }
    std::string bytes(textSize[field], '\0');
    textSource->read(offset, bytes.data(), bytes.size());
    bytes.resize(untilZero(bytes.data(), bytes.size()));
    return bytes;
}

ZVData::TextPrefix ZVData::longTextPrefix(TextField field, std::size_t limit) const {
    const std::uint64_t offset = fileOffset(field);
    if (offset == kNotInFile) {
        const TextView held = inMemory(field);
        if (!held)
            return {};
        return {std::string(held->substr(0, limit)), held->size() > limit};
    }
    // One byte past the limit tells a text that goes on from one that ends there at a zero byte.
    const auto size = std::size_t(std::min<std::uint64_t>(textSize[field], std::uint64_t(limit) + 1));
    std::string bytes(size, '\0');
    textSource->read(offset, bytes.data(), bytes.size());
    const std::size_t kept = untilZero(bytes.data(), bytes.size());
    bytes.resize(std::min(kept, limit));
    return {std::move(bytes), kept > limit};
}

void ZVData::ownAllTexts() {
    for (std::uint8_t field = 0; field < kTextFields; ++field) {
        const auto which = TextField(field);
        // Texts in the file come first, since inMemory would call them absent. For these longText
        // gives a string or throws, so its result can be dereferenced.
        if (which >= kDescription && fileOffset(which) != kNotInFile)
            setText(which, *longText(which));
        else if (const TextView value = inMemory(which))
            setText(which, std::string(*value));
    }
    // Cleared only after the loop, because both long texts are read through it; by now no offset
    // points into the file.
    textSource = nullptr;
}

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
    // ReadRecord takes the category byte from a file as it is, so other codes can occur.
    default:
        return "Unknown";
    }
}

namespace {

std::string_view nameOf(const ZVData& record) {
    const TextView name = record.GetName();
    return name ? std::string_view(*name) : std::string_view();
}

} // namespace

int CompareByName(const ZVData& a, const ZVData& b) {
    // std::string_view compares through char_traits<char>, which orders bytes as unsigned.
    const int result = nameOf(a).compare(nameOf(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

namespace {

void checkPosition(std::int32_t position, std::size_t count) {
    if (position < 0 || std::size_t(position) >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
}

} // namespace

ZVDatabase::ZVDatabase()
    : textSource(std::make_unique<TextSource>()), shortTexts(std::make_unique<TextArena>()) {}

// Defined here, where TextSource and TextArena are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
ZVDatabase::~ZVDatabase() = default;

void ZVDatabase::TakeOver(ZVDatabase& other) {
    textSource = std::exchange(other.textSource, std::make_unique<TextSource>());
    shortTexts = std::exchange(other.shortTexts, std::make_unique<TextArena>());
    records = std::exchange(other.records, {});
    cdLabels = std::exchange(other.cdLabels, {});
    knownLabels = std::exchange(other.knownLabels, {});
    heldCounts = std::exchange(other.heldCounts, {});
    markedBelow = std::exchange(other.markedBelow, {});
    version = other.version;
}

const ZVData& ZVDatabase::GetItem(std::int32_t position) const {
    checkPosition(position, records.size());
    return records[std::size_t(position)];
}

TitleEditor ZVDatabase::EditItem(std::int32_t position) {
    checkPosition(position, records.size());
    return TitleEditor(records[std::size_t(position)]);
}

bool ZVDatabase::HasEntries(std::int32_t cdNumber, std::uint8_t category) const {
    const auto held = heldCounts.find(HeldKey(cdNumber, category));
    return held != heldCounts.end() && held->second > 0;
}

// Pairs marked earlier go in the same pass.
void ZVDatabase::DeleteEntries(std::int32_t cdNumber, std::uint8_t category) {
    MarkEntriesDeleted(cdNumber, category);
    DeleteMarkedEntries();
}

// The limit is the number of records at this moment. With 10 held it is 10, so a title of the same
// pair appended next, at position 10, stays, and its count starts again from 1.
void ZVDatabase::MarkEntriesDeleted(std::int32_t cdNumber, std::uint8_t category) {
    const auto held = heldCounts.find(HeldKey(cdNumber, category));
    if (held == heldCounts.end() || held->second == 0)
        return;
    // Every record of the pair that is here now goes, also one marked before.
    markedBelow[held->first] = records.size();
    // Comes last, as the line above still reads the key through this iterator.
    heldCounts.erase(held);
}

void ZVDatabase::DeleteMarkedEntries() {
    if (markedBelow.empty())
        return;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < records.size(); ++at) {
        const ZVData& record = records[at];
        const auto marked = markedBelow.find(HeldKey(record.cdNumber, record.category));
        if (marked != markedBelow.end() && at < marked->second)
            continue;
        // Kept records close up towards the front in their order. kept never passes at, so no
        // record is overwritten before it has been looked at.
        if (kept != at)
            records[kept] = std::move(records[at]);
        ++kept;
    }
    records.erase(records.begin() + std::ptrdiff_t(kept), records.end());
    // The limits refer to positions before the pass and would hit wrong records in a later one.
    markedBelow.clear();
}

void ZVDatabase::SortByName() {
    DeleteMarkedEntries();
    // An import appends its titles to a catalogue in name order: they are sorted alone and merged
    // into the rest, which a full sort of a million titles would cost far more than.
    std::size_t inOrder = 1;
    // Finds how long the ordered run at the front is; equal names do not break it.
    while (inOrder < records.size() && CompareByName(records[inOrder - 1], records[inOrder]) <= 0)
        ++inOrder;
    if (inOrder >= records.size())
        return;
    // Of 1000 titles with the first 900 in order, only the last 100 are sorted and then merged;
    // with 300 in order, all are sorted from position 0.
    const bool mostInOrder = inOrder >= records.size() / 2;
    const std::size_t from = mostInOrder ? inOrder : 0;
    const std::vector<std::int32_t> order = SortedPositions(false, from);
    std::vector<ZVData> sorted;
    sorted.reserve(order.size());
    // The records are taken in an order that jumps around: those a few steps ahead are asked for
    // early, so that memory fetches them while the current ones move.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size())
            prefetch(&records[std::size_t(order[i + kAhead])]);
        sorted.push_back(std::move(records[std::size_t(order[i])]));
    }
    // Sorted in a vector of their own, as writing straight into records would overwrite titles not
    // yet taken.
    std::move(sorted.begin(), sorted.end(), records.begin() + std::ptrdiff_t(from));
    // The merge is stable: of equal names, the titles of the front run stay before the later ones.
    if (mostInOrder)
        std::inplace_merge(records.begin(), records.begin() + std::ptrdiff_t(from), records.end(),
                           [](const ZVData& a, const ZVData& b) { return CompareByName(a, b) < 0; });
}

std::vector<std::int32_t> ZVDatabase::ExportOrder() const {
    return SortedPositions(true);
}

// The pointer must not be null; the record is moved out of it and the emptied one is freed.
void ZVDatabase::AppendRecord(std::unique_ptr<ZVData> record) {
    AppendRecord(std::move(*record));
}

void ZVDatabase::AppendRecord(ZVData&& record) {
    // Keeps HasEntries right without a scan; a pair not yet in the map starts from 0.
    ++heldCounts[HeldKey(record.cdNumber, record.category)];
    records.push_back(std::move(record));
}

void ZVDatabase::TakeRecordsOf(ZVDatabase& other) {
    other.DeleteMarkedEntries();
    // Records that refer to the other's file or memory take their own copies before it empties.
    const bool refersToOther = other.textSource || other.shortTexts;
    records.reserve(records.size() + other.records.size());
    for (ZVData& record : other.records) {
        if (refersToOther)
            record.ownAllTexts();
        AppendRecord(std::move(record));
    }
    AddCdLabels(other.cdLabels);
    other.records.clear();
    other.heldCounts.clear();
    other.cdLabels.clear();
    other.knownLabels.clear();
}

namespace {

bool labelLess(const std::string& a, const std::string& b) {
    return codepage::compareCaseInsensitive(a, b) < 0;
}

} // namespace

void ZVDatabase::AddCdLabel(const std::string& label) {
    if (knownLabels.contains(label))
        return;
    // This is the first label not less than the new one, so if an equal one exists, it is here.
    const auto at = std::lower_bound(cdLabels.begin(), cdLabels.end(), label, labelLess);
    if (at == cdLabels.end() || codepage::compareCaseInsensitive(*at, label) != 0)
        cdLabels.insert(at, label);
    // Also remembered when an equal label kept it out of the list, so that its next exact repeat
    // returns at once.
    knownLabels.insert(label);
}

void ZVDatabase::AddCdLabels(const std::vector<std::string>& labels) {
    std::vector<std::string> fresh;
    // Drops labels known from before as well as exact repeats within this call.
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
        // The loop above stopped at a held label not less than this one, so they are equal if this
        // one is not less either. With 01 and 03 held, a fresh 02 goes between them, and a fresh
        // 03 that differs only in case is dropped.
        const bool equalToHeld = held != cdLabels.end() && !labelLess(label, *held);
        // Catches two fresh labels that differ only in case: the first is already at the end of
        // merged.
        const bool equalToPrevious = !merged.empty() && !labelLess(merged.back(), label);
        if (!equalToHeld && !equalToPrevious)
            merged.push_back(std::move(label));
    }
    std::move(held, cdLabels.end(), std::back_inserter(merged));
    cdLabels = std::move(merged);
}

} // namespace zv
