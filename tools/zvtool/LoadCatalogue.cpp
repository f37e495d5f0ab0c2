/*
 * Holds the one catalogue of the run and fills it from a file. loadCatalogue reads into the object
 * that runCatalogue gives, so both hand out the same database, and a file that cannot be opened or
 * read becomes a Failure naming command and path.
 */
#include "Cli.h"

#include "catalogue/Database.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/SaveBackup.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace zvtool {

zv::ZVDatabase& runCatalogue() {
    static zv::ZVDatabase catalogue;
    return catalogue;
}

void warnOfLeftBackup(const QString& command, const QString& path) {
    if (const auto left = zv::leftBackupOf(path))
        writeErr(u"zvtool: "_s + command + u": "_s + zv::leftBackupMessage(*left));
}

zv::ZVDatabase& loadCatalogue(const QString& command, const QString& path,
                              std::optional<zv::FileIdentity>* readIdentity) {
    // Comes before the open, so the hint about a backup also reaches a user whose catalogue cannot
    // be opened.
    warnOfLeftBackup(command, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{command + u": cannot open "_s + path + u": "_s + file.errorString()};
    // Taken from the open file, not the path, so it belongs to the file that is read below.
    if (readIdentity)
        *readIdentity = zv::FileIdentityOf(file);
    zv::ZVDatabase& database = runCatalogue();
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        throw Failure{command + u": "_s + path + u": "_s + error.text()};
    }
    return database;
}

} // namespace zvtool
