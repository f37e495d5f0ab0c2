/*
 * Copies bytes between open files and pushes them to the disk, reporting failures as ZVError with
 * the system's text. copyFileBytes empties only Qt's buffer into the system, so a copy that must
 * outlast a power cut needs syncToDisk after it. A rename changes the folder's entries, which
 * syncFolder covers.
 */
#include "FileBytes.h"

#include "Errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

constexpr qint64 kCopyChunk = qint64(1) << 20;

// A short write (a disk filling up) is tried again for the rest, which then fails with the
// system's reason.
void writeWhole(QFileDevice& to, const char* bytes, qint64 size) {
    while (size > 0) {
        const qint64 written = to.write(bytes, size);
        // Zero counts as failure too: a write that makes no progress would keep this loop running
        // forever.
        if (written <= 0)
            throw ZVError(to.errorString());
        bytes += written;
        size -= written;
    }
}

} // namespace

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void syncToDisk(QFileDevice& file) {
    // The descriptor knows nothing of bytes still in Qt's buffer, so they must leave it before the
    // sync.
    if (!file.flush())
        throw ZVError(file.errorString());
#ifdef Q_OS_WIN
    const int result = _commit(file.handle());
#else
    const int result = ::fsync(file.handle());
#endif
    if (result != 0)
        throw ZVError(systemReason(errno));
}

void syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw ZVError(systemReason(errno));
    const int result = ::fsync(fd);
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    // Some file systems refuse to sync a folder; their renames are as safe as they make them.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        throw ZVError(systemReason(error));
#endif
}

void copyFileBytes(QFileDevice& from, QFileDevice& to) {
    if (!from.seek(0))
        throw ZVError(from.errorString());
    if (!to.seek(0))
        throw ZVError(to.errorString());
    std::vector<char> chunk(static_cast<std::size_t>(kCopyChunk));
    qint64 copied = 0;
    for (;;) {
        const qint64 got = from.read(chunk.data(), kCopyChunk);
        if (got < 0)
            throw ZVError(from.errorString());
        if (got == 0)
            break;
        writeWhole(to, chunk.data(), got);
        copied += got;
    }
    if (!to.flush())
        throw ZVError(to.errorString());
    // A longer target still has its old tail here: 3 MB copied over 5 MB leaves 2 MB to cut off.
    if (to.size() != copied && !to.resize(copied))
        throw ZVError(to.errorString());
}

} // namespace zv
