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
std::int64_t nanoseconds(const timespec& time) {
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileIdentity identityOf(const struct stat& status) {
    FileIdentity identity;
    identity.device = std::uint64_t(status.st_dev);
    identity.inode = std::uint64_t(status.st_ino);
    identity.size = std::int64_t(status.st_size);
    identity.modifiedNs = nanoseconds(status.st_mtim);
    identity.changedNs = nanoseconds(status.st_ctim);
    identity.links = std::uint64_t(status.st_nlink);
    return identity;
}
#else
// The platform gives no inode through Qt: the canonical path stands for the file.
FileIdentity identityOf(const QFileInfo& info) {
    FileIdentity identity;
    identity.inode = std::uint64_t(qHash(info.canonicalFilePath()));
    identity.size = info.size();
    identity.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    identity.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
    identity.links = 1;
    return identity;
}
#endif

} // namespace

std::optional<FileIdentity> FileIdentityOf(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
#ifndef _WIN32
    struct stat status {};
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

std::optional<FileIdentity> FileIdentityOf(const QFile& file) {
#ifndef _WIN32
    return FileIdentityOf(file.handle());
#else
    return FileIdentityOf(file.fileName());
#endif
}

bool HoldsSameBytes(const FileIdentity& then, const FileIdentity& now) {
    if (now == then)
        return true;
    return now.device == then.device && now.inode == then.inode && now.size == then.size &&
           now.modifiedNs == then.modifiedNs && now.links < then.links;
}

bool IsSameFile(const QString& first, const QString& second) {
    const std::optional<FileIdentity> a = FileIdentityOf(first);
    const std::optional<FileIdentity> b = FileIdentityOf(second);
    return a && b && a->device == b->device && a->inode == b->inode;
}

} // namespace zv
