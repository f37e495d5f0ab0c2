#include "Cli.h"

#include "catalogue/Database.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/SaveBackup.h"

#include <QFile>

namespace zvtool {

zv::ZVDatabase& runCatalogue() {
    // Never deleted: the process ends right after the command and takes the memory with it,
    // which is much faster than freeing a million titles one text at a time. Held by a static
    // pointer, so leak checkers count it as reachable.
    static zv::ZVDatabase* const catalogue = new zv::ZVDatabase;
    return *catalogue;
}

void warnOfLeftBackup(const QString& command, const QString& path) {
    if (const auto left = zv::leftBackupOf(path))
        writeErr("zvtool: " + command + ": " + zv::leftBackupMessage(*left));
}

zv::ZVDatabase& loadCatalogue(const QString& command, const QString& path,
                              std::optional<zv::FileIdentity>* readIdentity) {
    warnOfLeftBackup(command, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{command + ": cannot open " + path + ": " + file.errorString()};
    if (readIdentity)
        *readIdentity = zv::FileIdentityOf(file);
    zv::ZVDatabase& database = runCatalogue();
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        throw Failure{command + ": " + path + ": " + error.text()};
    }
    return database;
}

} // namespace zvtool
