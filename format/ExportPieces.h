#pragma once

#include "catalogue/Database.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QIODevice;

namespace zv {

class ByteSink;

// Given the sink of one worker, the visit that writes one record's lines into it.
using PieceFormatter = std::function<ZVDatabase::TextVisitor(ByteSink&)>;

// Writes head, then the records at order formatted by formatter, to device in that order. The
// records are read and formatted in pieces on worker threads (at most 4, as the cores allow),
// each into a buffer used again, while this thread writes the finished pieces in order
// (ExportWriter), so that a final sync has little left. A small catalogue is formatted on this
// thread alone. The bytes are those of one visit in order. Throws what the visit or the device
// throws.
// pieceRecords: records per piece.
void ExportInPieces(const ZVDatabase& database, const std::vector<std::int32_t>& order, std::string_view head,
                    QIODevice& device, const PieceFormatter& formatter, std::size_t pieceRecords = 2048);

} // namespace zv
