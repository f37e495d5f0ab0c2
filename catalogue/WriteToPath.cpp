#include "WriteToPath.h"

#include "Database.h"

#include "platform/AtomicFile.h"

#include <QIODevice>

namespace zv {

void saveCatalogueFile(const ZVDatabase& database, const QString& path) {
    writeFileAtomically(path, [&](QIODevice& device) { database.SaveToFile(device); });
}

void exportCatalogueFile(const ZVDatabase& database, const QString& path) {
    writeFileAtomically(path, [&](QIODevice& device) { database.ExportToFile(device); });
}

} // namespace zv
