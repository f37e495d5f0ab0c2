#pragma once

#include "catalogue/Database.h"

#include <cstdint>
#include <span>

namespace zv::format {

// ZVDatabase::VisitTexts: the long texts of the records at positions read from the catalogue's
// file in file order, in large pieces, and handed to visit record by record.
void VisitTexts(const ZVDatabase& database, std::span<const std::int32_t> positions, bool withScript,
                const ZVDatabase::TextVisitor& visit);

} // namespace zv::format
