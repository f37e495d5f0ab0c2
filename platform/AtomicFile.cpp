#include "AtomicFile.h"

#include "FileBytes.h"
#include "InPlaceWrite.h"
#include "WriterLock.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv {

namespace {

// A device cannot be replaced by a renamed file (and must not be: /dev/full would vanish).
bool isExistingSpecialFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// A writable file whose folder the user may not write has no room for a temporary file beside it
// (beside the file a link leads to, where QSaveFile would put it).
bool mustWriteInPlace(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isWritable() &&
           !QFileInfo(QFileInfo(info.canonicalFilePath()).absolutePath()).isWritable();
}

void writeDirectly(const QString& path, const WriteContents& write) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(file.errorString(), false);
    write(file);
    if (!file.flush())
        throw FileWriteError(file.errorString(), true);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw FileWriteError(file.errorString(), true);
}

void writeReplacing(const QString& path, const WriteContents& write,
                    const std::optional<FileIdentity>& basis) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(file.errorString(), false);
    // On any throw below QSaveFile's destructor removes the temporary file; path is untouched.
    write(file);
    try {
        syncToDisk(file);
    } catch (const ZVError& error) {
        throw FileWriteError(error.text(), true);
    }
    // The last look before the rename; the fsync in commit() finds nothing left to write.
    if (FileIdentityOf(path) != basis)
        throw DestinationChanged();
    if (!file.commit())
        throw FileWriteError(file.errorString(), true);
}

} // namespace

void writeFileAtomically(const QString& path, const WriteContents& write, const BackupMade& backupMade,
                         const WriterLock* lock) {
    if (isExistingSpecialFile(path)) {
        writeDirectly(path, write);
        return;
    }
    std::optional<WriterLock> own;
    if (!lock) {
        try {
            own.emplace(WriterLock::Take(path));
        } catch (const ZVError& error) {
            throw FileWriteError(error.text(), false);
        }
        lock = &*own;
    }
    if (mustWriteInPlace(path))
        writeInPlace(path, write, backupMade, *lock);
    else
        writeReplacing(path, write, lock->identity());
}

} // namespace zv
