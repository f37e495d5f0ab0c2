#include "MenuExe.h"

#include "platform/CodePage.h"

#include <cstring>
#include <zlib.h>

namespace zv {

namespace {

// Positions of the PE fields the reader uses, counted from H (e_lfanew).
constexpr std::uint64_t kLfanewOffset = 0x3C;
constexpr std::uint64_t kNumberOfSectionsOffset = 6;
constexpr std::uint64_t kNumberOfRvaAndSizesOffset = 24 + 92;
constexpr std::uint64_t kDataDirectoryOffset = 24 + 96;
constexpr std::uint64_t kDataDirectorySize = 8;
// The table is taken to follow a 224-byte optional header, whatever the file says.
constexpr std::uint64_t kSectionTableOffset = 248;
constexpr std::size_t kSectionNameSize = 8;
constexpr std::uint64_t kSectionVirtualAddress = 12;
constexpr std::uint64_t kSectionSizeOfRawData = 16;
constexpr std::uint64_t kSectionPointerToRawData = 20;

constexpr std::uint32_t kResourceTableIndex = 2;
constexpr std::uint64_t kDirectoryTableSize = 16;
constexpr std::uint64_t kNamedEntriesOffset = 12;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint8_t kZlibHeaderByte = 0x78;

constexpr std::string_view kResourceSection = ".rsrc";
constexpr std::string_view kTitleDataType = "ZVDATA";
constexpr std::string_view kInfoEntry = "ZVINFO";

std::uint32_t headerU32(const SectionHeader& header, std::uint64_t offset) {
    return std::uint32_t(header[offset]) | (std::uint32_t(header[offset + 1]) << 8) |
           (std::uint32_t(header[offset + 2]) << 16) | (std::uint32_t(header[offset + 3]) << 24);
}

std::optional<std::uint64_t> sectionTable(ByteView view, std::uint16_t& count) {
    const auto lfanew = view.u32(kLfanewOffset);
    if (!lfanew)
        return std::nullopt;
    const std::uint64_t headers = *lfanew;
    const auto sections = view.u16(headers + kNumberOfSectionsOffset);
    if (!sections || !view.contains(headers, kSectionTableOffset))
        return std::nullopt;
    const std::uint64_t table = headers + kSectionTableOffset;
    if (!view.contains(table, std::uint64_t(*sections) * kSectionHeaderSize))
        return std::nullopt;
    count = *sections;
    return table;
}

struct Entry {
    std::uint32_t name;
    std::uint32_t offsetToData;
};

std::optional<Entry> directoryEntry(ByteView view, std::uint64_t directory, std::uint64_t index) {
    const std::uint64_t at = directory + kDirectoryTableSize + index * kDirectoryEntrySize;
    const auto name = view.u32(at);
    const auto offset = view.u32(at + 4);
    if (!name || !offset)
        return std::nullopt;
    return Entry{*name, *offset};
}

} // namespace

bool FindSectionHeader(ByteView view, SectionHeader& header, std::string_view name) {
    std::uint16_t count = 0;
    const auto table = sectionTable(view, count);
    if (!table || name.size() >= kSectionNameSize)
        return false;
    for (std::uint64_t s = 0; s < count; ++s) {
        SectionHeader candidate{};
        if (!view.copy(*table + s * kSectionHeaderSize, candidate.data(), kSectionHeaderSize))
            return false;
        if (std::memcmp(candidate.data(), name.data(), name.size()) == 0 && candidate[name.size()] == 0) {
            header = candidate;
            return true;
        }
    }
    return false;
}

std::optional<std::uint64_t> DirectoryEntryToData(ByteView view, std::uint32_t index) {
    std::uint16_t count = 0;
    const auto table = sectionTable(view, count);
    const auto lfanew = view.u32(kLfanewOffset);
    if (!table || !lfanew)
        return std::nullopt;
    const auto directories = view.u32(*lfanew + kNumberOfRvaAndSizesOffset);
    if (!directories || index >= *directories)
        return std::nullopt;
    const auto rva = view.u32(*lfanew + kDataDirectoryOffset + std::uint64_t(index) * kDataDirectorySize);
    if (!rva)
        return std::nullopt;
    for (std::uint64_t s = 0; s < count; ++s) {
        const std::uint64_t section = *table + s * kSectionHeaderSize;
        const std::uint64_t virtualAddress = *view.u32(section + kSectionVirtualAddress);
        const std::uint64_t rawSize = *view.u32(section + kSectionSizeOfRawData);
        if (virtualAddress <= *rva && *rva < virtualAddress + rawSize)
            return *rva - virtualAddress + *view.u32(section + kSectionPointerToRawData);
    }
    return std::nullopt;
}

MenuReader::MenuReader(ByteView view, MessageFunction showMessage)
    : view(view), showMessage(std::move(showMessage)) {}

void MenuReader::message(const QString& text) const {
    if (showMessage)
        showMessage(text, QStringLiteral("Error"));
}

namespace {

// The UTF-16 units of a name string that lies wholly inside the file.
std::optional<std::span<const std::uint8_t>> nameUnits(ByteView view, std::uint64_t root,
                                                       std::uint32_t nameField) {
    const std::uint64_t at = root + (nameField & ~kHighBit);
    const auto count = view.u16(at);
    if (!count)
        return std::nullopt;
    return view.bytes(at + 2, std::uint64_t(*count) * 2);
}

std::string encodeUnits(std::span<const std::uint8_t> units) {
    QString text(qsizetype(units.size() / 2), Qt::Uninitialized);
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
    return units && units->size() == kTitleDataType.size() * 2 && encodeUnits(*units) == kTitleDataType;
}

std::optional<MenuReader::DataLocation> MenuReader::dataOf(const MenuEntry& entry) const {
    if (!entry.dataInFile || !view.contains(entry.dataEntry, kDataEntrySize))
        return std::nullopt;
    return dataOf(entry.dataEntry);
}

std::optional<MenuReader::DataLocation> MenuReader::dataOf(std::uint64_t dataEntry) const {
    const auto rva = view.u32(dataEntry);
    const auto size = view.u32(dataEntry + 4);
    if (!rva || !size)
        return std::nullopt;
    // The ".rsrc" delta applies whatever section the RVA lies in.
    const std::int64_t offset = std::int64_t(*rva) + resourceDelta;
    if (offset < 0 || !view.contains(std::uint64_t(offset), *size))
        return std::nullopt;
    return DataLocation{std::uint64_t(offset), *size};
}

bool MenuReader::VisitMenuEntries(const std::function<void(const MenuEntry&)>& step) {
    SectionHeader rsrc{};
    if (!FindSectionHeader(view, rsrc, kResourceSection)) {
        message(QStringLiteral("Unable to retrieve resource section header"));
        return false;
    }
    resourceDelta = std::int64_t(headerU32(rsrc, kSectionPointerToRawData)) -
                    std::int64_t(headerU32(rsrc, kSectionVirtualAddress));

    const auto root = DirectoryEntryToData(view, kResourceTableIndex);
    if (!root || !view.contains(*root, kDirectoryTableSize))
        return true;
    const std::uint16_t named = *view.u16(*root + kNamedEntriesOffset);
    std::optional<std::uint32_t> typeData;
    // Entries outside the file end the loop, so a huge count cannot keep it going.
    for (std::uint64_t i = 0; i < named; ++i) {
        const auto entry = directoryEntry(view, *root, i);
        if (!entry)
            break;
        if ((entry->name & kHighBit) != 0 && isTitleDataType(*root, entry->name))
            typeData = entry->offsetToData;
    }
    if (!typeData || (*typeData & kHighBit) == 0)
        return true;
    const std::uint64_t nameLevel = *root + (*typeData & ~kHighBit);
    if (!view.contains(nameLevel, kDirectoryTableSize))
        return true;
    visitNameLevel(*root, nameLevel, step);
    return true;
}

void MenuReader::visitNameLevel(std::uint64_t root, std::uint64_t directory,
                                const std::function<void(const MenuEntry&)>& step) {
    const std::uint16_t named = *view.u16(directory + kNamedEntriesOffset);
    for (std::uint64_t i = 0; i < named; ++i) {
        const auto entry = directoryEntry(view, directory, i);
        if (!entry)
            break;
        const auto name = entryName(root, entry->name);
        // A data entry straight under the name has no language level.
        if (!name || (entry->offsetToData & kHighBit) == 0)
            continue;
        const std::uint64_t languages = root + (entry->offsetToData & ~kHighBit);
        const auto language =
            view.contains(languages, kDirectoryTableSize) ? directoryEntry(view, languages, 0) : std::nullopt;
        if (language && (language->offsetToData & kHighBit) != 0) {
            message(QStringLiteral("Directory entry after language id not supported."));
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
    return StoredData{location->size, location->size > 0 && view.u8(location->offset) == kZlibHeaderByte};
}

// True when some of these bytes were read before; otherwise they count as read from now on.
bool MenuReader::readBefore(const DataLocation& location) {
    if (location.size == 0)
        return false;
    const std::uint64_t end = location.offset + location.size;
    // The ranges do not overlap, so only the last one that starts before `end` can reach in.
    const auto after = readRanges.lower_bound(end);
    if (after != readRanges.begin() && std::prev(after)->second > location.offset)
        return true;
    readRanges.emplace(location.offset, end);
    return false;
}

std::optional<Payload> MenuReader::MenuPayload(const MenuEntry& entry) {
    const auto location = dataOf(entry);
    if (!location)
        return std::nullopt;
    if (readBefore(*location)) {
        message(QStringLiteral("Resource %1 shares its data with an earlier entry")
                    .arg(ShownEntryName(entry.name)));
        return std::nullopt;
    }
    const auto stored = *view.bytes(location->offset, location->size);
    if (stored.empty() || stored[0] != kZlibHeaderByte)
        return Payload{stored, false, location->size};
    buffer.resize(kPayloadLimit);
    uLongf produced = kPayloadLimit;
    const int result = uncompress(buffer.data(), &produced, stored.data(), uLong(stored.size()));
    if (result != Z_OK) {
        message(QStringLiteral("Unable to decompress resource %1").arg(ShownEntryName(entry.name)));
        return std::nullopt;
    }
    return Payload{std::span<const std::uint8_t>(buffer.data(), std::size_t(produced)), true, location->size};
}

} // namespace zv
