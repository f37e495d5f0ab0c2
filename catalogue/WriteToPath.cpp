#include "WriteToPath.h"

#include "CsvExport.h"
#include "Database.h"

#include "platform/AtomicFile.h"

#include <QIODevice>

namespace zv {

void saveCatalogueFile(const ZVDatabase& database, const QString& path) {
    writeFileAtomically(path, [&](QIODevice& device) { database.SaveToFile(device); });
}

void exportCatalogueFile(const ZVDatabase& database, const QString& path, ExportFormat format) {
    writeFileAtomically(path, [&](QIODevice& device) { writeExport(database, device, format); });
}

void writeExport(const ZVDatabase& database, QIODevice& device, ExportFormat format) {
    if (format == ExportFormat::Csv)
        ExportCsv(database, device);
    else
        database.ExportToFile(device);
}

} // namespace zv
