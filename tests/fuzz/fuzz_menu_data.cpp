// The payload splitter and the menu data parser, then the titles saved, read back, saved again and exported.
#include "SaveAndExport.h"
#include "catalogue/Database.h"
#include "menuimport/MenuData.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zv::PayloadLines lines = zv::LinesFromPayload(std::span<const std::uint8_t>(data, size));
    zv::ZVDatabase database;
    zv::ParseMenuData(database, lines, 35, zv::kCategoryGame);
    zv::ParseMenuData(database, lines, 7, zv::kCategoryVarious);
    database.DeleteEntries(35, zv::kCategoryGame);
    fuzzsupport::SaveReloadAndExport(database);
    return 0;
}
