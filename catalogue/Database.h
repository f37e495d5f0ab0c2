#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class QIODevice;

namespace zv {

class RecordReader; // ByteStream.h: bounded, buffered reads of a catalogue file
class ByteSink;     // ByteStream.h: buffered writes that report a failing device

// A text of a record: bytes in the catalogue's code page, or absent.
using Text = std::optional<std::string>;

// Category codes of a title.
enum : std::uint8_t { kCategoryApplication = 1, kCategoryGame = 2, kCategoryVarious = 3 };

// One title of a CD.
class ZVData {
public:
    ZVData() = default;

    std::int32_t GetCdNumber() const { return cdNumber; }
    void SetCdNumber(std::int32_t value) { cdNumber = value; }
    std::uint8_t GetCategory() const { return category; }
    void SetCategory(std::uint8_t value) { category = value; }

    const Text& GetName() const { return name; }
    std::string GetSubject() const { return subject.value_or(std::string()); }
    std::string GetPublisher() const { return publisher.value_or(std::string()); }
    const Text& GetDescription() const { return description; }
    const Text& GetScript() const { return script; }

    void SetName(std::string_view value) { name.emplace(value); }
    void SetSubject(std::string_view value) { subject.emplace(value); }
    void SetPublisher(std::string_view value) { publisher.emplace(value); }
    void SetOs(std::string_view value) { os.emplace(value); }
    void SetDescription(std::string_view value) { description.emplace(value); }
    void SetScript(std::string_view value) { script.emplace(value); }

    std::int32_t GetSizeMb() const { return sizeMb; }
    void SetSizeMb(std::int32_t value) { sizeMb = value; }
    void SetMemory(std::int32_t value) { memory = value; }
    std::int32_t GetDisc() const { return disc; }
    void SetDisc(std::int32_t value) { disc = value; }

    // "Zelvador 05": a leading zero below 10.
    std::string CdLabel() const;
    // "Application", "Game", "Various" or "Unknown".
    std::string CategoryName() const;

    // Catalogue file record of the given version (0, 1 or 2); see CatalogueFile.cpp.
    void ReadRecord(RecordReader& stream, int version);
    void WriteRecord(ByteSink& stream, int version) const;
    // The record's block of the text export; see Export.cpp.
    void ExportRecord(ByteSink& stream) const;

private:
    friend class ZVDatabase;

    std::int32_t cdNumber = 0;
    std::uint8_t category = 0;
    Text name;
    Text subject;
    std::int32_t sizeMb = 0;
    Text publisher;
    Text os;
    std::int32_t memory = 0;
    Text description;
    Text script;
    std::int32_t disc = 1;
};

// Byte-wise unsigned order of names; an absent name counts as empty.
int CompareByName(const ZVData& a, const ZVData& b);
// The export order: CD number, then name.
int CompareByCdAndName(const ZVData& a, const ZVData& b);

// The catalogue: the titles in their order, and the CD labels for the CD selector.
class ZVDatabase {
public:
    ZVDatabase() = default;
    ZVDatabase(const ZVDatabase&) = delete;
    ZVDatabase& operator=(const ZVDatabase&) = delete;

    std::int32_t GetCount() const { return std::int32_t(records.size()); }
    // Throws std::out_of_range outside 0 .. GetCount() - 1.
    ZVData& GetItem(std::int32_t position) const;
    const std::vector<std::string>& GetCdLabels() const { return cdLabels; }
    int GetVersion() const { return version; }

    bool HasEntries(std::int32_t cdNumber, std::uint8_t category) const;
    void DeleteEntries(std::int32_t cdNumber, std::uint8_t category);
    void SortByName();

    // Takes ownership; the caller adds the label it wants with AddCdLabel.
    void AppendRecord(std::unique_ptr<ZVData> record);
    // Keeps the list sorted under the case-insensitive comparison; an equal label is ignored.
    void AddCdLabel(const std::string& label);
    // The same for many labels at once, as if added one by one in their order, but sorted once:
    // a file with a million CD numbers must not cost a million insertions into the list.
    void AddCdLabels(const std::vector<std::string>& labels);

    // Reads a catalogue file of any version into this (new) catalogue; throws ZVError.
    void LoadFromFile(QIODevice& stream);
    // Writes the catalogue as version 2; throws ZVError when the device fails.
    void SaveToFile(QIODevice& stream) const;
    // Writes the text export and leaves the records sorted by name; throws ZVError.
    void ExportToFile(QIODevice& stream);

    // Appends the titles of one menu data entry; see menuimport/MenuData.cpp.
    void ParseMenuData(const std::vector<std::string_view>& lines, std::int32_t cdNumber,
                       std::uint8_t category);

private:
    // Sorts by CompareByName, or by CompareByCdAndName; see RecordSort.cpp.
    void SortRecords(bool byCdNumberFirst);

    std::vector<std::unique_ptr<ZVData>> records;
    std::vector<std::string> cdLabels;
    // Exact texts already in cdLabels: an exact repeat needs no locale comparison.
    std::unordered_set<std::string> knownLabels;
    int version = 1;
};

} // namespace zv
