#pragma once

#include "EntryName.h"
#include "ReadRanges.h"
#include "platform/ByteView.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The largest payload a zlib entry may decompress to.
constexpr std::size_t kPayloadLimit = 64000;
constexpr std::size_t kSectionHeaderSize = 40;

using SectionHeader = std::array<std::uint8_t, kSectionHeaderSize>;
using MessageFunction = std::function<void(const QString& text, const QString& caption)>;

// Characters of a resource name that are read: the import looks at the first six and a name is
// shown with at most kShownNameLength, so one more tells all there is to tell of a longer name.
constexpr std::size_t kEntryNameKept = std::size_t(kShownNameLength) + 1;

// One importable ZVDATA entry: its name in the code page (its first kEntryNameKept characters)
// and where its data entry lies.
struct MenuEntry {
    std::string name;
    std::uint64_t dataEntry = 0;
    // False when the data entry or the bytes it names do not lie inside the file.
    bool dataInFile = true;
};

// What an entry stores, seen without reading it.
struct StoredData {
    std::uint32_t size = 0;
    bool compressed = false;
};

// The bytes of one entry. They stay valid until the next MenuPayload call or the release.
struct Payload {
    std::span<const std::uint8_t> bytes;
    bool compressed = false;
    std::uint32_t storedSize = 0;
};

// Copies the first section header whose 8-byte name is `name` and a zero byte. False when
// none does, or when the headers or the section table do not lie inside the file.
bool FindSectionHeader(ByteView view, SectionHeader& header, std::string_view name);

// The file offset of what data directory `index` points to, through the first section that
// holds its RVA; none when there is no such directory or section.
std::optional<std::uint64_t> DirectoryEntryToData(ByteView view, std::uint32_t index);

// Walks the ZVDATA resources of one open menu executable. A failure that ends the walk is thrown
// (ReaderError, as every reader's); what passes over one entry is a message and the walk goes on.
class MenuReader {
public:
    MenuReader(ByteView view, MessageFunction showMessage);

    // Calls step for each importable entry in directory order, also for one whose data lies
    // outside the file (dataInFile false). Throws ReaderError when the file has no ".rsrc"
    // section; an entry passed over is told through the message function and the walk goes on.
    // An exception from step ends the walk with it.
    void VisitMenuEntries(const std::function<void(const MenuEntry&)>& step);

    // The entry's payload, decompressed when its first byte is 0x78. None, after the message,
    // when the zlib stream fails or when some of its bytes were read for an earlier entry (so
    // that a small file cannot hand one payload to thousands of entries); none, silently, when
    // its data lies outside the file.
    std::optional<Payload> MenuPayload(const MenuEntry& entry);

    // Size and kind of the entry's stored bytes; none when they lie outside the file.
    std::optional<StoredData> Stored(const MenuEntry& entry) const;

private:
    // An entry's stored bytes and their file offset.
    struct DataLocation {
        std::uint64_t offset;
        std::span<const std::uint8_t> bytes;
    };

    std::optional<std::string> entryName(std::uint64_t root, std::uint32_t nameField) const;
    bool isTitleDataType(std::uint64_t root, std::uint32_t nameField) const;
    std::optional<DataLocation> dataOf(std::uint64_t dataEntry) const;
    std::optional<DataLocation> dataOf(const MenuEntry& entry) const;
    void visitNameLevel(std::uint64_t root, std::uint64_t directory, std::uint16_t named,
                        const std::function<void(const MenuEntry&)>& step);
    void message(const QString& text) const;

    ByteView view;
    MessageFunction showMessage;
    std::int64_t resourceDelta = 0;
    std::vector<std::uint8_t> buffer;
    ReadRanges readRanges;
};

// Whether an executable's resources hold title data: a menu, not any other program. Silent.
bool HoldsTitleData(ByteView menu);

} // namespace zv
