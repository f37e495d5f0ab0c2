#pragma once

namespace zv {

class ZVData;
class RecordReader;
class ByteSink;

// One record of the catalogue file in the layout of the given version (0, 1 or 2; see
// CatalogueFile.cpp), and its block of the text export (Export.cpp). Only the catalogue's own
// readers and writers use them.
void ReadRecord(ZVData& record, RecordReader& stream, int version);
void WriteRecord(const ZVData& record, ByteSink& stream, int version);
void ExportRecord(const ZVData& record, ByteSink& stream);

} // namespace zv
