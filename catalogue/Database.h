#pragma once

#include "platform/MemoryBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QIODevice;

namespace zv {

class RecordReader; // RecordReader.h: bounded reads of a catalogue file
class ByteSink;     // ByteSink.h: buffered writes that report a failing device

// A text of a record: bytes in the catalogue's code page, or absent.
using Text = std::optional<std::string>;
// The bytes of a record's text as the record holds them, or absent. Valid until the text is set
// again or the record (or the catalogue it was read into) goes.
using TextView = std::optional<std::string_view>;

// A hint to the processor to fetch the memory at address soon; no effect on the program's result.
inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    if (address)
        __builtin_prefetch(address);
#endif
}

// Category codes of a title.
enum : std::uint8_t { kCategoryApplication = 1, kCategoryGame = 2, kCategoryVarious = 3 };

// One title of a CD. Its texts are either bytes of the block its catalogue read from a file or
// copies of its own; nobody outside the record can tell which. A text ends at its first zero byte.
class ZVData {
public:
    ZVData() = default;
    // A copy owns all its texts, so it may outlive the catalogue of the original.
    ZVData(const ZVData& other);
    ZVData& operator=(const ZVData& other);
    ZVData(ZVData&&) noexcept = default;
    ZVData& operator=(ZVData&&) noexcept = default;
    ~ZVData() = default;

    std::int32_t GetCdNumber() const { return cdNumber; }
    void SetCdNumber(std::int32_t value) { cdNumber = value; }
    std::uint8_t GetCategory() const { return category; }
    void SetCategory(std::uint8_t value) { category = value; }

    TextView GetName() const { return text(kName); }
    std::string GetSubject() const { return std::string(text(kSubject).value_or(std::string_view())); }
    std::string GetPublisher() const { return std::string(text(kPublisher).value_or(std::string_view())); }
    TextView GetOs() const { return text(kOs); }
    TextView GetDescription() const { return text(kDescription); }
    TextView GetScript() const { return text(kScript); }

    void SetName(std::string_view value) { setText(kName, std::string(value)); }
    void SetSubject(std::string_view value) { setText(kSubject, std::string(value)); }
    void SetPublisher(std::string_view value) { setText(kPublisher, std::string(value)); }
    void SetOs(std::string_view value) { setText(kOs, std::string(value)); }
    void SetDescription(std::string_view value) { setText(kDescription, std::string(value)); }
    void SetScript(std::string_view value) { setText(kScript, std::string(value)); }
    // The long texts taken over without a copy.
    void SetDescription(std::string&& value) { setText(kDescription, std::move(value)); }
    void SetScript(std::string&& value) { setText(kScript, std::move(value)); }
    void SetDescription(const char* value) { SetDescription(std::string_view(value)); }
    void SetScript(const char* value) { SetScript(std::string_view(value)); }

    std::int32_t GetSizeMb() const { return sizeMb; }
    void SetSizeMb(std::int32_t value) { sizeMb = value; }
    std::int32_t GetMemory() const { return memory; }
    void SetMemory(std::int32_t value) { memory = value; }
    std::int32_t GetDisc() const { return disc; }
    void SetDisc(std::int32_t value) { disc = value; }

    // "Zelvador 05": a leading zero below 10.
    std::string CdLabel() const;
    // "Application", "Game", "Various" or "Unknown".
    std::string CategoryName() const;

    // Asks memory for the start of each text ahead of its use (a hint; does nothing else).
    void PrefetchTexts() const {
        for (const char* data : textData)
            prefetch(data);
    }

private:
    friend class ZVDatabase;
    // The record codec, RecordCodec.h.
    friend void ReadRecord(ZVData& record, RecordReader& stream, int version);
    friend void WriteRecord(const ZVData& record, ByteSink& stream, int version);
    friend void ExportRecord(const ZVData& record, ByteSink& stream);

    enum TextField : std::uint8_t { kName, kSubject, kPublisher, kOs, kDescription, kScript, kTextFields };

    TextView text(TextField field) const {
        const char* data = textData[field];
        if (!data)
            return std::nullopt;
        std::size_t size = textSize[field];
        if (field >= kDescription)
            if (const void* zero = std::memchr(data, 0, size))
                size = std::size_t(static_cast<const char*>(zero) - data);
        return std::string_view(data, size);
    }
    // The record keeps the string; the text is its bytes up to the first zero byte.
    void setText(TextField field, std::string&& value);
    // Bytes that someone else keeps alive; absent for a null pointer.
    void referText(TextField field, const char* data, std::size_t size);
    // Copies every text the record refers to into its own.
    void ownAllTexts();

    std::int32_t cdNumber = 0;
    std::uint8_t category = 0;
    std::int32_t sizeMb = 0;
    std::int32_t memory = 0;
    std::int32_t disc = 1;
    // Where each text's bytes are and how many; a null pointer is an absent text. Kept apart from
    // any string so that a record read from a file costs no allocation. A text ends at its first
    // zero byte: the short texts are cut there as the file is read, the long ones (description,
    // script: most of a file's bytes) only when asked for, so that loading never reads them.
    std::array<const char*, kTextFields> textData{};
    std::array<std::uint32_t, kTextFields> textSize{};
    // The texts set on this record, made on the first set.
    std::unique_ptr<std::array<std::string, kTextFields>> ownTexts;
};

// Byte-wise unsigned order of names; an absent name counts as empty.
int CompareByName(const ZVData& a, const ZVData& b);

// Changes the texts and numbers of one title of a catalogue. Its CD number and category, which
// the catalogue counts, are not among them: a title that moves is removed and appended again.
class TitleEditor {
public:
    void SetName(std::string_view value) { record.SetName(value); }
    void SetSubject(std::string_view value) { record.SetSubject(value); }
    void SetPublisher(std::string_view value) { record.SetPublisher(value); }
    void SetOs(std::string_view value) { record.SetOs(value); }
    void SetDescription(std::string_view value) { record.SetDescription(value); }
    void SetScript(std::string_view value) { record.SetScript(value); }
    void SetSizeMb(std::int32_t value) { record.SetSizeMb(value); }
    void SetMemory(std::int32_t value) { record.SetMemory(value); }
    void SetDisc(std::int32_t value) { record.SetDisc(value); }

private:
    friend class ZVDatabase;
    explicit TitleEditor(ZVData& record) : record(record) {}
    ZVData& record;
};

// The catalogue: the titles in their order, and the CD labels for the CD selector.
class ZVDatabase {
public:
    ZVDatabase() = default;
    ZVDatabase(const ZVDatabase&) = delete;
    ZVDatabase& operator=(const ZVDatabase&) = delete;

    std::int32_t GetCount() const { return std::int32_t(records.size()); }
    // Throws std::out_of_range outside 0 .. GetCount() - 1. The record stays the catalogue's;
    // a copy of it owns its texts and may outlive the catalogue.
    const ZVData& GetItem(std::int32_t position) const;
    // The same range error; the editor is valid until the records change.
    TitleEditor EditItem(std::int32_t position);
    const std::vector<std::string>& GetCdLabels() const { return cdLabels; }
    int GetVersion() const { return version; }

    // Answered from the counts kept per CD and category, without a scan.
    bool HasEntries(std::int32_t cdNumber, std::uint8_t category) const;
    void DeleteEntries(std::int32_t cdNumber, std::uint8_t category);
    // For an import that replaces many CDs: marks the titles held now for removal (HasEntries no
    // longer counts them), and DeleteMarkedEntries removes every marked title in one pass. The
    // others keep their order.
    void MarkEntriesDeleted(std::int32_t cdNumber, std::uint8_t category);
    void DeleteMarkedEntries();
    void SortByName();
    // The record positions in the order of the text export (CD number, then name); the records
    // themselves stay where they are.
    std::vector<std::int32_t> ExportOrder() const;

    // Takes the record over; the caller adds the label it wants with AddCdLabel.
    void AppendRecord(std::unique_ptr<ZVData> record);
    void AppendRecord(ZVData&& record);
    // Keeps the list sorted under the case-insensitive comparison; an equal label is ignored.
    void AddCdLabel(const std::string& label);
    // The same for many labels at once, as if added one by one in their order, but sorted once:
    // a file with a million CD numbers must not cost a million insertions into the list.
    void AddCdLabels(const std::vector<std::string>& labels);

    // Reads a catalogue file of any version into this (new) catalogue; throws ZVError.
    void LoadFromFile(QIODevice& stream);
    // Writes the catalogue as version 2; throws ZVError when the device fails.
    void SaveToFile(QIODevice& stream) const;
    // Writes the text export in ExportOrder; throws ZVError.
    void ExportToFile(QIODevice& stream) const;

private:
    // Record positions sorted by CompareByName, or by CD number first; see RecordSort.cpp.
    std::vector<std::int32_t> SortedPositions(bool byCdNumberFirst) const;

    // The bytes of the file last read, which the records' texts refer to. One allocation,
    // released at once with the catalogue.
    MemoryBlock fileBytes;
    std::vector<ZVData> records;
    std::vector<std::string> cdLabels;
    // Exact texts already in cdLabels: an exact repeat needs no locale comparison.
    std::unordered_set<std::string> knownLabels;
    // How many records each CD number and category has, kept by every change of records.
    std::unordered_map<std::uint64_t, std::int64_t> heldCounts;
    // Marked CD and category -> the count of records when marked: those before it go.
    std::unordered_map<std::uint64_t, std::size_t> markedBelow;
    int version = 1;
};

} // namespace zv
