#pragma once

#include "catalogue/Database.h"

namespace zv {

class RecordReader;
class ByteSink;

// One record of the catalogue file in the layout of the given version (0, 1 or 2; see
// CatalogueFile.cpp), and its block of the text export (Export.cpp). A record read keeps its
// short texts through the read's Keep and gives the places of its long texts; the writers take
// the long texts from a visit (ZVDatabase::VisitTexts).
ZVDatabase::FileRecord ReadRecord(RecordReader& stream, int version, ZVDatabase::FileRead& read);
void WriteRecord(const ZVData& record, const LongTexts& texts, ByteSink& stream, int version);
void ExportRecord(const ZVData& record, const LongTexts& texts, ByteSink& stream);

} // namespace zv
