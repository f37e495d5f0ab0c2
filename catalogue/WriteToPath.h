#pragma once

#include <QString>

class QIODevice;

namespace zv {

class WriterLock;
class ZVDatabase;

enum class ExportFormat { Text, Csv };

// Saves the catalogue to path as the newest file version, atomically (writeFileAtomically): a
// failed save leaves the old file intact. lock is the caller's lock of path, held from the read
// the save is based on; without one the save takes its own. Throws ZVError whose text is the
// system's reason (FileWriteError when the file could not be written, DestinationChanged when
// another program changed it meanwhile); callers add the path.
void saveCatalogueFile(ZVDatabase& database, const QString& path, const WriterLock* lock = nullptr);

// Writes the export in the given format to path, atomically too.
void exportCatalogueFile(ZVDatabase& database, const QString& path, ExportFormat format = ExportFormat::Text);

// Writes the export in the given format to an open device (standard output).
void writeExport(const ZVDatabase& database, QIODevice& device, ExportFormat format);

} // namespace zv
