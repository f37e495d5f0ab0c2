#include "RestoreBackup.h"

#include "AtomicFile.h"
#include "Errors.h"
#include "FileBytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

const QString kBackupSuffix = QStringLiteral(".backup");
const QString kRestoringSuffix = QStringLiteral(".restoring.backup");

QString stemOf(const LeftBackup& left) {
    return left.backup.endsWith(kBackupSuffix) ? left.backup.chopped(kBackupSuffix.size()) : left.backup;
}

void rename(const QString& from, const QString& to) {
    QFile file(from);
    if (!file.rename(to))
        throw ZVError(file.errorString());
}

// The backup under another name that the start-up still finds (a restore that is killed loses
// nothing), so that the in-place road, which writes no file whose backup is left, makes its own.
LeftBackup setAside(const LeftBackup& left) {
    LeftBackup aside{left.file, stemOf(left) + kRestoringSuffix};
    rename(leftBackupNote(left), leftBackupNote(aside));
    try {
        rename(left.backup, aside.backup);
    } catch (const ZVError&) {
        rename(leftBackupNote(aside), leftBackupNote(left));
        throw;
    }
    return aside;
}

void putBack(const LeftBackup& aside, const LeftBackup& left) {
    QFile::rename(aside.backup, left.backup);
    QFile::rename(leftBackupNote(aside), leftBackupNote(left));
}

void copyBytes(QIODevice& from, QIODevice& to) {
    readInPieces(from, [&](const char* bytes, qint64, qint64 size) {
        if (to.write(bytes, size) != size)
            throw ZVError(to.errorString());
    });
}

} // namespace

bool canRestore(const LeftBackup& left) {
    return QFileInfo(left.file).isAbsolute();
}

void restoreLeftBackup(const LeftBackup& left) {
    if (!canRestore(left))
        throw ZVError(
            QCoreApplication::translate("Saving", "the backup does not name the file it belongs to"));
    const LeftBackup aside = setAside(left);
    try {
        QFile bytes(aside.backup);
        if (!bytes.open(QIODevice::ReadOnly))
            throw ZVError(bytes.errorString());
        writeFileAtomically(left.file, [&bytes](QIODevice& out) { copyBytes(bytes, out); });
    } catch (...) {
        putBack(aside, left);
        throw;
    }
    discardLeftBackup(aside);
}

void discardLeftBackup(const LeftBackup& left) {
    QFile::remove(left.backup);
    QFile::remove(leftBackupNote(left));
}

} // namespace zv
