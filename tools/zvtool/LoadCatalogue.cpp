#include "Cli.h"

#include "catalogue/Database.h"
#include "catalogue/IndexCache.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/RegularFile.h"
#include "platform/SaveBackup.h"
#include "platform/System.h"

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

namespace {

// path: the file's name; empty for standard input, which has no name to keep an index by.
zv::ZVDatabase& loadFrom(QFile& file, const QString& command, const QString& shownName, const QString& path) {
    zv::ZVDatabase& database = runCatalogue();
    try {
        zv::LoadKeptCatalogue(database, file, path);
    } catch (const zv::ZVError& error) {
        throw Failure{command + u": "_s + shownName + u": "_s + error.text()};
    }
    return database;
}

} // namespace

zv::ZVDatabase& loadCatalogue(const QString& command, const QString& path,
                              std::optional<zv::FileIdentity>* readIdentity) {
    QFile file;
    // Only when asked for by '-': the reader bounds what a stream may hold.
    if (isStandardInput(path)) {
        file.setFileName(QStringLiteral("standard input"));
        if (!file.open(zv::sys::kStandardInput, QIODevice::ReadOnly))
            throw Failure{command + u": cannot read standard input: "_s + file.errorString()};
        return loadFrom(file, command, QStringLiteral("standard input"), QString());
    }
    warnOfLeftBackup(command, path);
    // Never waited on: a FIFO or a device is refused before it is opened.
    QString reason;
    switch (zv::OpenRegularFile(file, path, &reason)) {
    case zv::RegularFile::Refusal::None:
        break;
    case zv::RegularFile::Refusal::NotRegular:
        throw Failure{command + u": "_s + path + u" is not a regular file"_s};
    case zv::RegularFile::Refusal::CannotOpen:
        throw Failure{command + u": cannot open "_s + path + u": "_s + reason};
    }
    if (readIdentity)
        *readIdentity = zv::FileIdentityOf(file);
    return loadFrom(file, command, path, path);
}

} // namespace zvtool
