#pragma once

#include <QString>

namespace zv {

class ZVDatabase;

// Saves the catalogue to path as the newest file version, atomically: a failed save leaves the
// old file intact. Throws ZVError whose text is the system's reason; callers add the path.
void saveCatalogueFile(const ZVDatabase& database, const QString& path);

// Writes the text export to path, atomically too.
void exportCatalogueFile(const ZVDatabase& database, const QString& path);

} // namespace zv
