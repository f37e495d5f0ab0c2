#pragma once

#include "ByteView.h"
#include "MappedFile.h"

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

// One importable ZVDATA entry: its name in the code page and where its data entry lies.
struct MenuEntry {
    std::string name;
    std::uint64_t dataEntry = 0;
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

// Walks the ZVDATA resources of one open menu executable.
class MenuReader {
public:
    MenuReader(ByteView view, MessageFunction showMessage);

    // Calls step for each importable entry in directory order. False (after the message) only
    // when the file has no ".rsrc" section. An exception from step ends the walk with it.
    bool VisitMenuEntries(const std::function<void(const MenuEntry&)>& step);

    // The entry's payload, decompressed when its first byte is 0x78. None, after the message
    // "Unable to decompress resource <name>", when the zlib stream fails.
    std::optional<Payload> MenuPayload(const MenuEntry& entry);

private:
    struct DataLocation {
        std::uint64_t offset;
        std::uint32_t size;
    };

    std::optional<std::string> entryName(std::uint64_t root, std::uint32_t nameField) const;
    std::optional<DataLocation> dataOf(std::uint64_t dataEntry) const;
    void visitNameLevel(std::uint64_t root, std::uint64_t directory,
                        const std::function<void(const MenuEntry&)>& step);
    void message(const QString& text) const;

    ByteView view;
    MessageFunction showMessage;
    std::int64_t resourceDelta = 0;
    std::vector<std::uint8_t> buffer;
};

} // namespace zv
