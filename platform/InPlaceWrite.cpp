#include "InPlaceWrite.h"

#include "FileBytes.h"
#include "SaveBackup.h"

#include <QFile>
#include <QTemporaryFile>
#include <optional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#endif

namespace zv {

namespace {

// Makes the file system hold size bytes for target, so that a full disk fails here.
void reserve(QFile& target, qint64 size) {
    if (size <= target.size())
        return;
#ifdef Q_OS_WIN
    if (!target.resize(size))
        throw ZVError(target.errorString());
#else
    const int error = ::posix_fallocate(target.handle(), 0, off_t(size));
    if (error != 0)
        throw ZVError(systemReason(error));
#endif
}

// Tries to put the old bytes back over the partly written target; says how that went.
QString putBack(QFile& target, SaveBackup& backup) {
    try {
        backup.restoreInto(target);
    } catch (const ZVError& error) {
        return QStringLiteral("Its old contents could not be put back (%1); they are kept in %2.")
            .arg(error.text(), backup.fileName());
    }
    backup.remove();
    return QStringLiteral("Its old contents were put back.");
}

} // namespace

void writeInPlace(const QString& path, const WriteContents& write, const BackupMade& backupMade) {
    QFile target(path);
    if (!target.open(QIODevice::ReadWrite))
        throw FileWriteError(target.errorString(), false);
    const qint64 oldSize = target.size();
    std::optional<SaveBackup> backup;
    try {
        backup.emplace(path, target);
    } catch (const ZVError& error) {
        throw FileWriteError(error.text(), false);
    }
    // Until the copy below, the file holds its old bytes.
    std::unique_ptr<QTemporaryFile> contents;
    try {
        if (backupMade)
            backupMade(backup->file());
        contents = backup->scratchFile();
        write(*contents);
        if (!contents->flush())
            throw FileWriteError(contents->errorString(), true);
        reserve(target, contents->size());
    } catch (const ZVError& error) {
        if (target.size() != oldSize && !target.resize(oldSize))
            throw FileWriteError(error.text() + u'\n' + putBack(target, *backup), true);
        backup->remove();
        throw;
    } catch (...) {
        backup->remove();
        throw;
    }
    try {
        copyFileBytes(*contents, target);
        syncToDisk(target);
    } catch (const ZVError& error) {
        throw FileWriteError(error.text() + u'\n' + putBack(target, *backup), true);
    }
    backup->remove();
}

} // namespace zv
