#include "FileIdentity.h"

#include "System.h"

#include <QFile>

namespace zv {

namespace {

std::optional<FileIdentity> identityIn(const std::optional<sys::Status>& status) {
    return status ? std::optional(status->identity) : std::nullopt;
}

} // namespace

std::optional<FileIdentity> FileIdentityOf(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return identityIn(sys::statusOf(path));
}

std::optional<FileIdentity> FileIdentityOf(int descriptor) {
    return identityIn(sys::statusOf(descriptor));
}

std::optional<FileIdentity> FileIdentityOf(const QFile& file) {
    return FileIdentityOf(file.handle());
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
    // Size and time are left out, as a write changes them; two missing files are not the same.
    return a && b && a->device == b->device && a->inode == b->inode;
}

} // namespace zv
