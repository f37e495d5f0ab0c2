#include "WriteToPath.h"

#include "Database.h"
#include "format/CsvExport.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QIODevice>

namespace zv {

namespace {

// A file written in place over the one the catalogue reads its texts from loses them as it is
// written: from then on they are read from its backup, which holds the old bytes.
BackupMade keepTexts(ZVDatabase& database, const QString& path) {
    return [&database, path](QFile& backup) {
        if (database.ReadsTextsFrom(path))
            database.ReadTextsFrom(backup);
    };
}

} // namespace

void saveCatalogueFile(ZVDatabase& database, const QString& path, const WriterLock* lock) {
    writeFileAtomically(
        path, [&](QIODevice& device) { database.SaveToFile(device); }, keepTexts(database, path), lock);
}

void exportCatalogueFile(ZVDatabase& database, const QString& path, ExportFormat format) {
    writeFileAtomically(
        path, [&](QIODevice& device) { writeExport(database, device, format); }, keepTexts(database, path));
}

void writeExport(const ZVDatabase& database, QIODevice& device, ExportFormat format) {
    if (format == ExportFormat::Csv)
        ExportCsv(database, device);
    else
        database.ExportToFile(device);
}

} // namespace zv
