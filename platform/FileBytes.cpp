#include "FileBytes.h"

#include "Errors.h"
#include "System.h"

#include <QFile>
#include <cstring>
#include <vector>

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
    if (!file.flush())
        throw ZVError(file.errorString());
    if (!sys::sync(file.handle()))
        throw ZVError(systemReason(sys::lastError()));
}

void syncFolder(const QString& folder) {
    const sys::Descriptor descriptor = sys::openFolder(folder);
    if (descriptor < 0)
        throw ZVError(systemReason(sys::lastError()));
    const bool synced = sys::sync(descriptor);
    const int error = sys::lastError();
    sys::close(descriptor);
    // Some file systems refuse to sync a folder; their renames are as safe as they make them.
    if (!synced && !sys::isSyncUnsupported(error))
        throw ZVError(systemReason(error));
}

qint64 readInPieces(QIODevice& from,
                    const std::function<void(const char* bytes, qint64 offset, qint64 size)>& take) {
    if (!from.seek(0))
        throw ZVError(from.errorString());
    std::vector<char> chunk(static_cast<std::size_t>(kCopyChunk));
    qint64 offset = 0;
    for (;;) {
        const qint64 got = from.read(chunk.data(), kCopyChunk);
        if (got < 0)
            throw ZVError(from.errorString());
        if (got == 0)
            return offset;
        take(chunk.data(), offset, got);
        offset += got;
    }
}

void copyFileBytes(QFileDevice& from, QFileDevice& to) {
    if (!to.seek(0))
        throw ZVError(to.errorString());
    const qint64 copied =
        readInPieces(from, [&](const char* bytes, qint64, qint64 size) { writeWhole(to, bytes, size); });
    if (!to.flush())
        throw ZVError(to.errorString());
    if (to.size() != copied && !to.resize(copied))
        throw ZVError(to.errorString());
}

} // namespace zv
