// The menu executable reader over a heap buffer of exactly the input's size: the whole walk,
// every payload, the parser, and the import's steps into a catalogue, then a save and an export.
#include "SaveAndExport.h"
#include "catalogue/Database.h"
#include "menuimport/EntryName.h"
#include "menuimport/MenuData.h"
#include "menuimport/MenuExe.h"
#include "platform/Errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkMessage(const QString& text, const QString& caption) {
    if (text.isEmpty() || caption.isEmpty()) {
        std::fprintf(stderr, "a reader message without text or caption\n");
        std::abort();
    }
}

// The import session's step, answering Yes to All: the titles held are replaced.
void importEntry(zv::ZVDatabase& database, zv::MenuReader& reader, const zv::MenuEntry& entry) {
    const zv::EntryKey key = zv::DecodeEntryName(entry.name);
    const auto payload = reader.MenuPayload(entry);
    if (!payload)
        return;
    if (payload->bytes.size() > zv::kPayloadLimit && payload->compressed) {
        std::fprintf(stderr, "a decompressed payload over the limit\n");
        std::abort();
    }
    const std::vector<std::string_view> lines = zv::LinesFromPayload(payload->bytes);
    if (database.HasEntries(key.cdNumber, key.category))
        database.DeleteEntries(key.cdNumber, key.category);
    database.ParseMenuData(lines, key.cdNumber, key.category);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::MenuReader reader(zv::ByteView(data, size), checkMessage);
    zv::ZVDatabase database;
    try {
        reader.VisitMenuEntries([&](const zv::MenuEntry& entry) { importEntry(database, reader, entry); });
    } catch (const zv::EConvertError&) {
        // An entry name that is no number ends the import, as it does for the user.
    }
    SaveAndExport(database);
    return 0;
}
