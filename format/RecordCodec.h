#pragma once

namespace zv {

class ZVData;
class RecordReader;
class ByteSink;
class TextArena;
struct LongTexts;

// One record of the catalogue file in the layout of the given version (0, 1 or 2; see
// CatalogueFile.cpp), and its block of the text export (Export.cpp). Only the catalogue's own
// readers and writers use them. A record read keeps its short texts in the arena and the places
// of its long texts; the writers take the long texts from a visit (ZVDatabase::VisitTexts).
void ReadRecord(ZVData& record, RecordReader& stream, int version, TextArena& arena);
void WriteRecord(const ZVData& record, const LongTexts& texts, ByteSink& stream, int version);
void ExportRecord(const ZVData& record, const LongTexts& texts, ByteSink& stream);

} // namespace zv
