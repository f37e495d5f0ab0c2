#include "MenuExe.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <cstring>
#include <zlib.h>

namespace zv {

namespace {

// Positions of the PE fields the reader uses, counted from H (e_lfanew).
constexpr std::uint64_t kLfanewOffset = 0x3C;
constexpr std::uint64_t kNumberOfSectionsOffset = 6;
// 24 covers the 4-byte signature and the 20-byte file header; 92 and 96 are positions in the
// 32-bit (PE32) optional header.
constexpr std::uint64_t kNumberOfRvaAndSizesOffset = 24 + 92;
constexpr std::uint64_t kDataDirectoryOffset = 24 + 96;
constexpr std::uint64_t kDataDirectorySize = 8;
// The table is taken to follow a 224-byte optional header, whatever the file says.
constexpr std::uint64_t kSectionTableOffset = 248;
constexpr std::size_t kSectionNameSize = 8;
constexpr std::uint64_t kSectionVirtualAddress = 12;
constexpr std::uint64_t kSectionSizeOfRawData = 16;
constexpr std::uint64_t kSectionPointerToRawData = 20;

// The PE format keeps the resource table third among the data directories, counted from 0.
constexpr std::uint32_t kResourceTableIndex = 2;
constexpr std::uint64_t kDirectoryTableSize = 16;
constexpr std::uint64_t kNamedEntriesOffset = 12;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
// In an entry's name field this bit marks a string instead of a number; in its offset field, a
// further directory instead of a data entry. The remaining bits are an offset from the resource
// root.
constexpr std::uint32_t kHighBit = 0x80000000u;
// The usual first byte of a zlib stream. Data starting with anything else is handed on as it is
// stored.
constexpr std::uint8_t kZlibHeaderByte = 0x78;

constexpr std::string_view kResourceSection = ".rsrc";
constexpr std::string_view kTitleDataType = "ZVDATA";
constexpr std::string_view kInfoEntry = "ZVINFO";

// The fields of a section header the reader uses.
struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t sizeOfRawData = 0;
    std::uint32_t pointerToRawData = 0;
};

Section sectionOf(const SectionHeader& header) {
    const ByteView fields(header.data(), header.size());
    // The header is a whole 40 bytes, so every field is there.
    return Section{fields.u32le(kSectionVirtualAddress).value_or(0),
                   fields.u32le(kSectionSizeOfRawData).value_or(0),
                   fields.u32le(kSectionPointerToRawData).value_or(0)};
}

// The section table, NumberOfSections headers from H + 248, when it lies wholly inside the file.
std::optional<ByteView> sectionTable(ByteView view) {
    const auto lfanew = view.u32le(kLfanewOffset);
    if (!lfanew)
        return std::nullopt;
    // Widened to 64 bits, so adding offsets to a huge e_lfanew cannot wrap round to a position
    // inside the file.
    const std::uint64_t headers = *lfanew;
    const auto sections = view.u16le(headers + kNumberOfSectionsOffset);
    if (!sections || !view.contains(headers, kSectionTableOffset))
        return std::nullopt;
    return view.sub(headers + kSectionTableOffset, std::uint64_t(*sections) * kSectionHeaderSize);
}

std::optional<SectionHeader> sectionHeader(ByteView table, std::uint64_t index) {
    SectionHeader header{};
    if (!table.copy(index * kSectionHeaderSize, header.data(), kSectionHeaderSize))
        return std::nullopt;
    return header;
}

struct Entry {
    std::uint32_t name;
    std::uint32_t offsetToData;
};

// A resource directory table: how many named entries it has, and where they begin.
struct Directory {
    std::uint64_t at = 0;
    // Named entries come before numbered ones in a table, so indexes below this count reach the
    // named ones alone.
    std::uint16_t named = 0;
};

std::optional<Directory> directoryAt(ByteView view, std::uint64_t at) {
    const auto table = view.sub(at, kDirectoryTableSize);
    if (!table)
        return std::nullopt;
    return Directory{at, table->u16le(kNamedEntriesOffset).value_or(0)};
}

std::optional<Entry> directoryEntry(ByteView view, std::uint64_t directory, std::uint64_t index) {
    // Entry 2 of a table at 1000 begins at 1000 + 16 + 2 * 8 = 1032. The file's bounds are all
    // that is checked here; keeping the index below the table's count is up to the caller.
    const std::uint64_t at = directory + kDirectoryTableSize + index * kDirectoryEntrySize;
    const auto name = view.u32le(at);
    const auto offset = view.u32le(at + 4);
    if (!name || !offset)
        return std::nullopt;
    return Entry{*name, *offset};
}

} // namespace

bool FindSectionHeader(ByteView view, SectionHeader& header, std::string_view name) {
    const auto table = sectionTable(view);
    // The match includes a zero after the name, so a name filling all 8 bytes is refused; this
    // also keeps the index below within the field.
    if (!table || name.size() >= kSectionNameSize)
        return false;
    for (std::uint64_t s = 0; s * kSectionHeaderSize < table->size(); ++s) {
        const auto candidate = sectionHeader(*table, s);
        if (!candidate)
            return false;
        // The zero keeps ".rsrc" from matching a section called ".rsrc2". The caller's header is
        // written on a match and otherwise left as it was.
        if (std::memcmp(candidate->data(), name.data(), name.size()) == 0 && (*candidate)[name.size()] == 0) {
            header = *candidate;
            return true;
        }
    }
    return false;
}

// Gives the file offset of a data directory's contents, found through the section that covers its
// address. An address of 0x3010 in a section at 0x3000 with raw data at 0x1200 gives 0x1210.
std::optional<std::uint64_t> DirectoryEntryToData(ByteView view, std::uint32_t index) {
    const auto table = sectionTable(view);
    const auto lfanew = view.u32le(kLfanewOffset);
    if (!table || !lfanew)
        return std::nullopt;
    // The file states how many directories it has; an index past that would read bytes that belong
    // to something else.
    const auto directories = view.u32le(*lfanew + kNumberOfRvaAndSizesOffset);
    if (!directories || index >= *directories)
        return std::nullopt;
    const auto rva = view.u32le(*lfanew + kDataDirectoryOffset + std::uint64_t(index) * kDataDirectorySize);
    if (!rva)
        return std::nullopt;
    for (std::uint64_t s = 0; s * kSectionHeaderSize < table->size(); ++s) {
        const auto header = sectionHeader(*table, s);
        if (!header)
            break;
        const Section section = sectionOf(*header);
        const std::uint64_t start = section.virtualAddress;
        // Measured by the raw size, since addresses beyond it have no bytes in the file. The sum
        // is 64-bit and cannot wrap.
        if (start <= *rva && *rva < start + section.sizeOfRawData)
            return *rva - start + section.pointerToRawData;
    }
    return std::nullopt;
}

MenuReader::MenuReader(ByteView view, MessageFunction showMessage)
    : view(view), showMessage(std::move(showMessage)) {}

void MenuReader::message(const QString& text) const {
    if (showMessage)
        showMessage(text, QCoreApplication::translate("MenuReader", "Error"));
}

namespace {

// The UTF-16 units of a name string that lies wholly inside the file.
std::optional<std::span<const std::uint8_t>> nameUnits(ByteView view, std::uint64_t root,
                                                       std::uint32_t nameField) {
    // Name offsets count from the resource root, not from the directory holding the entry. A
    // 16-bit count of units stands there, then the units themselves, two bytes each.
    const std::uint64_t at = root + (nameField & ~kHighBit);
    const auto count = view.u16le(at);
    if (!count)
        return std::nullopt;
    return view.bytes(at + 2, std::uint64_t(*count) * 2);
}

std::string encodeUnits(std::span<const std::uint8_t> units) {
    QString text(qsizetype(units.size() / 2), Qt::Uninitialized);
    // Each unit is put together from its low and high byte, so the data may lie at an odd position
    // in the file.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(units[2 * i] | (units[2 * i + 1] << 8)));
    return codepage::encode(text);
}

} // namespace

std::optional<std::string> MenuReader::entryName(std::uint64_t root, std::uint32_t nameField) const {
    if ((nameField & kHighBit) == 0)
        return "Unknown " + std::to_string(nameField);
    const auto units = nameUnits(view, root, nameField);
    if (!units)
        return std::nullopt;
    // Only the head is decoded: nothing after it is ever looked at.
    return encodeUnits(units->first(std::min(units->size(), kEntryNameKept * 2)));
}

bool MenuReader::isTitleDataType(std::uint64_t root, std::uint32_t nameField) const {
    // Lengths first: a root of 65535 long names must not cost a decoding each.
    const auto units = nameUnits(view, root, nameField);
    // The six letters of the type take 12 bytes, so a string of another length is refused
    // undecoded. The comparison is case-sensitive.
    return units && units->size() == kTitleDataType.size() * 2 && encodeUnits(*units) == kTitleDataType;
}

std::optional<MenuReader::DataLocation> MenuReader::dataOf(const MenuEntry& entry) const {
    // The whole 16-byte data entry must lie in the file, though just its first two fields, address
    // and size, are used.
    if (!entry.dataInFile || !view.contains(entry.dataEntry, kDataEntrySize))
        return std::nullopt;
    return dataOf(entry.dataEntry);
}

std::optional<MenuReader::DataLocation> MenuReader::dataOf(std::uint64_t dataEntry) const {
    const auto rva = view.u32le(dataEntry);
    const auto size = view.u32le(dataEntry + 4);
    if (!rva || !size)
        return std::nullopt;
    // The ".rsrc" delta applies whatever section the RVA lies in.
    const std::int64_t offset = std::int64_t(*rva) + resourceDelta;
    // The sum is signed because the delta is negative whenever the section lies lower in the file
    // than in memory. With raw data at 0x1200 and address 0x3000 the delta is -0x1E00, so address
    // 0x3050 becomes 0x1250. A negative result is dropped before the cast would make it huge.
    const auto bytes = offset < 0 ? std::nullopt : view.bytes(std::uint64_t(offset), *size);
    if (!bytes)
        return std::nullopt;
    return DataLocation{std::uint64_t(offset), *bytes};
}

void MenuReader::VisitMenuEntries(const std::function<void(const MenuEntry&)>& step) {
    SectionHeader rsrc{};
    if (!FindSectionHeader(view, rsrc, kResourceSection))
        throw ReaderError(
            QCoreApplication::translate("MenuReader", "Unable to retrieve resource section header"),
            QCoreApplication::translate("MenuReader", "Error"));
    const Section section = sectionOf(rsrc);
    resourceDelta = std::int64_t(section.pointerToRawData) - std::int64_t(section.virtualAddress);

    const auto rootAt = DirectoryEntryToData(view, kResourceTableIndex);
    const auto root = rootAt ? directoryAt(view, *rootAt) : std::nullopt;
    if (!root)
        return;
    std::optional<std::uint32_t> typeData;
    // Entries outside the file end the loop, so a huge count cannot keep it going.
    for (std::uint64_t i = 0; i < root->named; ++i) {
        const auto entry = directoryEntry(view, root->at, i);
        if (!entry)
            break;
        if ((entry->name & kHighBit) != 0 && isTitleDataType(root->at, entry->name))
            typeData = entry->offsetToData;
    }
    if (!typeData || (*typeData & kHighBit) == 0)
        return;
    const auto nameLevel = directoryAt(view, root->at + (*typeData & ~kHighBit));
    if (!nameLevel)
        return;
    visitNameLevel(root->at, nameLevel->at, nameLevel->named, step);
}

void MenuReader::visitNameLevel(std::uint64_t root, std::uint64_t directory, std::uint16_t named,
                                const std::function<void(const MenuEntry&)>& step) {
    for (std::uint64_t i = 0; i < named; ++i) {
        const auto entry = directoryEntry(view, directory, i);
        if (!entry)
            break;
        const auto name = entryName(root, entry->name);
        // A data entry straight under the name has no language level.
        if (!name || (entry->offsetToData & kHighBit) == 0)
            continue;
        const auto languages = directoryAt(view, root + (entry->offsetToData & ~kHighBit));
        const auto language = languages ? directoryEntry(view, languages->at, 0) : std::nullopt;
        if (language && (language->offsetToData & kHighBit) != 0) {
            message(QCoreApplication::translate("MenuReader",
                                                "Directory entry after language id not supported."));
            continue;
        }
        if (*name == kInfoEntry)
            continue;
        // Data outside the file still makes an entry: the caller decides whether to tell.
        MenuEntry found{*name, language ? root + language->offsetToData : 0, language.has_value()};
        found.dataInFile = found.dataInFile && dataOf(found).has_value();
        step(found);
    }
}

std::optional<StoredData> MenuReader::Stored(const MenuEntry& entry) const {
    const auto location = dataOf(entry);
    if (!location)
        return std::nullopt;
    const auto stored = location->bytes;
    // The same test MenuPayload makes, so the flag tells beforehand whether it will decompress;
    // nothing is decompressed or marked as read here.
    return StoredData{std::uint32_t(stored.size()), !stored.empty() && stored[0] == kZlibHeaderByte};
}

std::optional<Payload> MenuReader::MenuPayload(const MenuEntry& entry) {
    const auto location = dataOf(entry);
    if (!location)
        return std::nullopt;
    if (readRanges.readBefore(location->offset, location->bytes.size())) {
        message(QCoreApplication::translate("MenuReader", "Resource %1 shares its data with an earlier entry")
                    .arg(ShownEntryName(entry.name)));
        return std::nullopt;
    }
    const auto stored = location->bytes;
    const auto storedSize = std::uint32_t(stored.size());
    if (stored.empty() || stored[0] != kZlibHeaderByte)
        return Payload{stored, false, storedSize};
    buffer.resize(kPayloadLimit);
    uLongf produced = kPayloadLimit;
    const int result = uncompress(buffer.data(), &produced, stored.data(), uLong(stored.size()));
    if (result != Z_OK) {
        message(QCoreApplication::translate("MenuReader", "Unable to decompress resource %1")
                    .arg(ShownEntryName(entry.name)));
        return std::nullopt;
    }
    return Payload{std::span<const std::uint8_t>(buffer.data(), std::size_t(produced)), true, storedSize};
}

bool HoldsTitleData(ByteView menu) {
    MenuReader probe(menu, {});
    bool held = false;
    try {
        // Any entry visited counts, even one whose data lies outside the file.
        probe.VisitMenuEntries([&](const MenuEntry&) { held = true; });
    } catch (const ReaderError&) {
        // No program, or one without resources: no menu.
    }
    return held;
}

} // namespace zv
