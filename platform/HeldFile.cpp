#include "HeldFile.h"

#include "Errors.h"
#include "FileBytes.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zv {

std::optional<HeldFile> HeldFile::FromDescriptor(int descriptor, const QString& name) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw ZVError(QStringLiteral("%1 cannot be read: %2").arg(name, systemReason(errno)));
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    const std::optional<FileIdentity> identity = FileIdentityOf(descriptor);
    if (!identity)
        throw ZVError(QStringLiteral("%1 cannot be read: %2").arg(name, systemReason(errno)));
    const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        throw ZVError(QStringLiteral("%1 cannot be held open: %2").arg(name, systemReason(errno)));
    return HeldFile(own, name, *identity);
}

HeldFile::HeldFile(int descriptor, const QString& name, const FileIdentity& identity)
    : descriptor(descriptor), fileName(name), identity(identity) {}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), fileName(std::move(other.fileName)),
      identity(other.identity) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        fileName = std::move(other.fileName);
        identity = other.identity;
    }
    return *this;
}

HeldFile::~HeldFile() {
    if (descriptor >= 0)
        close(descriptor);
}

bool HeldFile::isFileAt(const QString& path) const {
    const std::optional<FileIdentity> there = FileIdentityOf(path);
    return there && there->device == identity.device && there->inode == identity.inode;
}

void HeldFile::checkUnchanged() const {
    const std::optional<FileIdentity> now = FileIdentityOf(descriptor);
    if (!now || !HoldsSameBytes(identity, *now))
        throw ZVError(QStringLiteral("%1 has been changed since it was read: its descriptions and "
                                     "scripts can no longer be read from it")
                          .arg(fileName));
}

void HeldFile::readAt(std::uint64_t offset, char* into, std::size_t size) const {
    checkUnchanged();
    readAtUnchecked(offset, into, size);
    checkUnchanged();
}

void HeldFile::readAtUnchecked(std::uint64_t offset, char* into, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(descriptor, into + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ZVError(QStringLiteral("%1 cannot be read at byte %2: %3")
                              .arg(fileName)
                              .arg(offset + done)
                              .arg(systemReason(errno)));
        if (got == 0)
            throw ZVError(QStringLiteral("%1 ends at byte %2, before the %3 bytes asked for at byte %4")
                              .arg(fileName)
                              .arg(offset + done)
                              .arg(size)
                              .arg(offset));
        done += std::size_t(got);
    }
}

} // namespace zv
