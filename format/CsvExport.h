#pragma once

class QIODevice;

namespace zv {

class ZVDatabase;

// The catalogue for spreadsheets: RFC 4180 CSV in UTF-8 without a byte-order mark, a header row,
// then one row per title in the text export's order (CD number, then name). Texts are decoded
// from the code page; a description in RTF is written as the text the description view shows.
// The records are not reordered. Throws ZVError when the device fails.
void ExportCsv(const ZVDatabase& database, QIODevice& stream);

} // namespace zv
