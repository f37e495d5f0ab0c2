#include "AtomicFile.h"

#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zv {

namespace {

void syncToDisk(QFileDevice& file) {
    if (!file.flush())
        throw ZVError(file.errorString());
#ifdef Q_OS_WIN
    const int result = _commit(file.handle());
#else
    const int result = ::fsync(file.handle());
#endif
    if (result != 0)
        throw ZVError(QString::fromLocal8Bit(std::strerror(errno)));
}

// A device cannot be replaced by a renamed file (and must not be: /dev/full would vanish).
bool isExistingSpecialFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

void writeDirectly(const QString& path, const std::function<void(QIODevice&)>& write) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ZVError(file.errorString());
    write(file);
    if (!file.flush())
        throw ZVError(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw ZVError(file.errorString());
}

} // namespace

void writeFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write) {
    if (isExistingSpecialFile(path)) {
        writeDirectly(path, write);
        return;
    }
    QSaveFile file(path);
    // A writable file in a folder the user may not write has no room for a temporary file
    // beside it: such a file is written in place. The catalogue's bytes are in memory, never
    // a mapping of the file, so nothing is read from what is being overwritten.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw ZVError(file.errorString());
    // On any throw below QSaveFile's destructor removes the temporary file; path is untouched
    // unless it is being written in place.
    write(file);
    syncToDisk(file);
    if (!file.commit())
        throw ZVError(file.errorString());
}

} // namespace zv
