#pragma once

class QIODevice;

namespace zv {
class ZVDatabase;
}

namespace zv::format {

// ZVDatabase::ExportToFile: the text export in ZVDatabase::ExportOrder; ZVError when the device fails.
void WriteTextExport(const ZVDatabase& database, QIODevice& stream);

} // namespace zv::format
