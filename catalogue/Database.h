#pragma once

#include "catalogue/Category.h"
#include "catalogue/Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QIODevice;
class QFile;
class QString;

namespace zv {

class TextSource; // TextSource.h: the file (or the stream's bytes) the long texts are read from
class TextArena;  // TextArena.h: the short texts of the records read from a file
struct LongTexts;
struct IndexAccess; // IndexAccess.h: the kept index's writer and reader

// A hint to the processor to fetch the memory at address soon; no effect on the program's result.
inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    if (address)
        __builtin_prefetch(address);
#endif
}

// One title of a CD. A record of a catalogue read from a file keeps its short texts (name,
// subject, publisher, OS) in its catalogue's memory and only the place of its long texts
// (description, script) in the file, which are read when asked for; a text set later is the
// record's own. A copy owns all its texts. A text ends at its first zero byte.
class ZVData {
public:
    ZVData() = default;
    // A copy owns all its texts, so it may outlive the catalogue of the original; the long texts
    // are read from the file for it (ZVError when the file can no longer give them).
    ZVData(const ZVData& other);
    ZVData& operator=(const ZVData& other);
    ZVData(ZVData&&) noexcept = default;
    ZVData& operator=(ZVData&&) noexcept = default;
    ~ZVData() = default;

    std::int32_t GetCdNumber() const { return cdNumber; }
    void SetCdNumber(std::int32_t value) { cdNumber = value; }
    std::uint8_t GetCategory() const { return category; }
    void SetCategory(std::uint8_t value) { category = value; }

    // Valid until the text is set again or the record (or the catalogue it was read into) goes.
    TextView GetName() const ZV_LIFETIME_BOUND { return inMemory(kName); }
    std::string GetSubject() const { return std::string(inMemory(kSubject).value_or(std::string_view())); }
    std::string GetPublisher() const {
        return std::string(inMemory(kPublisher).value_or(std::string_view()));
    }
    TextView GetOs() const ZV_LIFETIME_BOUND { return inMemory(kOs); }
    // Read from the catalogue's file when the record was read from one: a copy, and ZVError when
    // the file has changed since. Held in a variable before it is viewed. Many texts are read faster by
    // ZVDatabase::VisitTexts.
    Text GetDescription() const { return longText(kDescription); }
    Text GetScript() const { return longText(kScript); }
    // The beginning of a long text, read from the file no further than a view that shows only its
    // beginning needs: at most limit bytes, and whether the text goes on after them.
    struct TextPrefix {
        Text text;
        bool goesOn = false;
    };
    TextPrefix GetDescriptionPrefix(std::size_t limit) const { return longTextPrefix(kDescription, limit); }
    TextPrefix GetScriptPrefix(std::size_t limit) const { return longTextPrefix(kScript, limit); }
    // Whether the script holds a character: from its stored length and at most its first byte.
    bool HasScript() const { return longTextPrefix(kScript, 0).goesOn; }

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

    // What the file formats (format/) read of a record besides the getters: the subject and
    // publisher as held (absent stays absent), and where each long text is.
    TextView subjectText() const ZV_LIFETIME_BOUND { return inMemory(kSubject); }
    TextView publisherText() const ZV_LIFETIME_BOUND { return inMemory(kPublisher); }
    enum class LongText : std::uint8_t { Description, Script };
    // Where the text is in its catalogue's file (ZVDatabase::textFile); none when it is held in
    // memory or absent.
    std::optional<TextPlace> placeInFile(LongText which) const {
        const TextField field = longField(which);
        return fileOffset(field) == kNotInFile ? std::nullopt
                                               : std::optional(TextPlace{fileOffset(field), textSize[field]});
    }
    // The text when held in memory; absent also for one in the file.
    TextView heldText(LongText which) const ZV_LIFETIME_BOUND { return inMemory(longField(which)); }

private:
    friend class ZVDatabase;
    friend struct IndexAccess;

    enum TextField : std::uint8_t { kName, kSubject, kPublisher, kOs, kDescription, kScript, kTextFields };
    static constexpr std::size_t kLongTexts = 2;
    static constexpr std::uint64_t kNotInFile = UINT64_MAX;

    // A text held in memory (its own, or its catalogue's); absent also for a text in the file.
    TextView inMemory(TextField field) const {
        const char* data = textData[field];
        return data ? TextView(std::string_view(data, textSize[field])) : std::nullopt;
    }
    // Where a long text is in the file, or kNotInFile.
    std::uint64_t fileOffset(TextField field) const { return textOffset[field - kDescription]; }
    static TextField longField(LongText which) { return which == LongText::Script ? kScript : kDescription; }
    Text longText(TextField field) const;
    TextPrefix longTextPrefix(TextField field, std::size_t limit) const;
    // The record keeps the string; the text is its bytes up to the first zero byte.
    void setText(TextField field, std::string&& value);
    // Bytes its catalogue keeps, ended before any zero byte; at most the 2 GiB a file's text can be.
    void referText(TextField field, std::string_view kept);
    // A long text of size bytes at offset in source; the text ends at its first zero byte.
    void placeText(TextField field, const TextSource* source, std::uint64_t offset, std::uint32_t size);
    // Copies every text the record refers to into its own; reads the long ones from the file.
    void ownAllTexts();

    std::int32_t cdNumber = 0;
    std::uint8_t category = 0;
    std::int32_t sizeMb = 0;
    std::int32_t memory = 0;
    std::int32_t disc = 1;
    // Where each text's bytes are in memory and how many; a null pointer is a text not in memory.
    // Kept apart from any string so that a record read from a file costs no allocation.
    std::array<const char*, kTextFields> textData{};
    std::array<std::uint32_t, kTextFields> textSize{};
    // The long texts in the file: offset in textSource, size in textSize.
    std::array<std::uint64_t, kLongTexts> textOffset{kNotInFile, kNotInFile};
    const TextSource* textSource = nullptr;
    // The texts set on this record, made on the first set.
    std::unique_ptr<std::array<std::string, kTextFields>> ownTexts;
};

// The long texts of one record as a visit hands them over: valid during the visit.
struct LongTexts {
    TextView description;
    TextView script;
};

// Byte-wise unsigned order of names; an absent name counts as empty.
int CompareByName(const ZVData& a, const ZVData& b);

// Whether a file beginning with these bytes is a catalogue file (of any version) by its magic.
bool StartsAsCatalogue(std::string_view firstBytes);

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
    ZVDatabase();
    ~ZVDatabase();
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
    // Moves the records of other to the end of this catalogue in their order (its marked ones
    // dropped first) and adds its CD labels; other is left empty.
    void TakeRecordsOf(ZVDatabase& other);
    // Keeps the list sorted under the case-insensitive comparison; an equal label is ignored.
    void AddCdLabel(const std::string& label);
    // The same for many labels at once, as if added one by one in their order, but sorted once:
    // a file with a million CD numbers must not cost a million insertions into the list.
    void AddCdLabels(const std::vector<std::string>& labels);

    // Takes over other's titles, labels, file and version, as if they had been read into this
    // (new) catalogue; other is left empty.
    void TakeOver(ZVDatabase& other);

    // Reads a catalogue file of any version into this (new) catalogue; throws ZVError. name is
    // the file's, for messages, where the device does not know it.
    void LoadFromFile(QIODevice& stream);
    void LoadFromFile(QIODevice& stream, const QString& name);
    // Writes the catalogue as version 2; throws ZVError when the device fails.
    void SaveToFile(QIODevice& stream) const;
    // Writes the text export in ExportOrder; throws ZVError.
    void ExportToFile(QIODevice& stream) const;

    // Hands the records at positions, in their order, to visit with their long texts (the script
    // only when withScript), which are read from the file in file order in large pieces: the way
    // to go over the texts of many titles. The texts are valid during the visit. Throws ZVError
    // when the file can no longer give them.
    using TextVisitor =
        std::function<void(std::int32_t position, const ZVData& record, const LongTexts& texts)>;
    void VisitTexts(std::span<const std::int32_t> positions, bool withScript, const TextVisitor& visit) const;
    // Whether the long texts are read from the file at path (the same file, links followed).
    bool ReadsTextsFrom(const QString& path) const;
    // From now on reads the long texts from copy (open for reading), a copy byte for byte of the
    // file they were read from: the backup of a save that overwrites that file in place. Throws
    // ZVError, and changes nothing, when copy is no regular file of that size and those bytes
    // where they are compared. Only where the texts come from changes: a catalogue being saved
    // may do it.
    void ReadTextsFrom(QFile& copy);
    // What the long texts of records read from a file are read from (ZVData::placeInFile).
    const TextSource& textFile() const { return *textSource; }

    // One title as the catalogue file's reader gives it: short texts kept by FileRead::Keep,
    // the places of its long texts in the file.
    struct FileRecord {
        std::int32_t cdNumber = 0;
        std::uint8_t category = 0;
        std::int32_t sizeMb = 0;
        std::int32_t memory = 0;
        std::int32_t disc = 1;
        TextView name;
        TextView subject;
        TextView publisher;
        TextView os;
        std::optional<TextPlace> description;
        std::optional<TextPlace> script;
    };
    // A read of a catalogue file into this catalogue, by the file's reader (format/): the file's
    // version and the source its long texts are read from (which the reader may go on filling)
    // become the catalogue's, and the records of an earlier file take copies of their texts.
    class FileRead {
    public:
        FileRead(ZVDatabase& catalogue, int version, std::unique_ptr<TextSource> source);
        ~FileRead();
        FileRead(const FileRead&) = delete;
        FileRead& operator=(const FileRead&) = delete;

        void Reserve(std::size_t count);
        // A short text as read, up to its first zero byte, in the catalogue's memory.
        std::string_view Keep(std::string_view read);
        void Append(const FileRecord& record);
        // Counts and labels the records appended: also when the read stops early, since the
        // records read before a damaged one stay.
        void Finish();

    private:
        struct Tally;
        ZVDatabase& catalogue;
        std::unique_ptr<Tally> tally;
    };

private:
    friend struct IndexAccess;
    // The positions of the records from `from` on, sorted by CompareByName, or by CD number
    // first; see RecordSort.cpp.
    std::vector<std::int32_t> SortedPositions(bool byCdNumberFirst, std::size_t from = 0) const;

    // The file last read (or the bytes of a stream), which the records' long texts are read from,
    // and the short texts of its records. Released with the catalogue, after its records.
    std::unique_ptr<TextSource> textSource;
    std::unique_ptr<TextArena> shortTexts;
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
