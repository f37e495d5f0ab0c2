/*
 * Describes a file by device, inode, size and modification time, so that two names leading to one
 * file can be recognised. The lookups by path and by open file end in identityOf, which fills the
 * record from the system's status, or from Qt's file information on Windows. A file that cannot be
 * examined gives none.
 */
#include "FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#else
#include <QDateTime>
#include <QHash>
#endif

namespace zv {

namespace {

#ifndef _WIN32
FileIdentity identityOf(const struct stat& status) {
    FileIdentity identity;
    identity.device = std::uint64_t(status.st_dev);
    identity.inode = std::uint64_t(status.st_ino);
    identity.size = std::int64_t(status.st_size);
    // Widened to 64 bits before multiplying; 2 s and 5 ns give 2'000'000'005.
    identity.modifiedNs = std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return identity;
}
#else
// The platform gives no inode through Qt: the canonical path stands for the file.
FileIdentity identityOf(const QFileInfo& info) {
    FileIdentity identity;
    identity.inode = std::uint64_t(qHash(info.canonicalFilePath()));
    identity.size = info.size();
    identity.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    return identity;
}
#endif

} // namespace

std::optional<FileIdentity> FileIdentityOf(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
#ifndef _WIN32
    struct stat status {};
    // stat follows symbolic links, so a link gets its target's identity.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return identityOf(info);
#endif
}

#ifndef _WIN32
std::optional<FileIdentity> FileIdentityOf(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return identityOf(status);
}
#endif

// The descriptor stays with the opened file even if its name has since passed to another; Windows
// goes by the name.
std::optional<FileIdentity> FileIdentityOf(const QFile& file) {
#ifndef _WIN32
    return FileIdentityOf(file.handle());
#else
    return FileIdentityOf(file.fileName());
#endif
}

bool IsSameFile(const QString& first, const QString& second) {
    const std::optional<FileIdentity> a = FileIdentityOf(first);
    const std::optional<FileIdentity> b = FileIdentityOf(second);
    // Size and time are left out, as a write changes them; two missing files are not the same.
    return a && b && a->device == b->device && a->inode == b->inode;
}

} // namespace zv
