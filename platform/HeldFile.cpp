#include "HeldFile.h"

#include "Errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zv {

namespace {

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

std::optional<HeldFile::Identity> HeldFile::identityOf(int descriptor, const QString& name) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw ZVError(QStringLiteral("%1 cannot be read: %2").arg(name, systemReason()));
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity{std::uint64_t(status.st_size), std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
                    std::int64_t(status.st_mtim.tv_sec), std::int64_t(status.st_mtim.tv_nsec)};
}

std::optional<HeldFile> HeldFile::FromDescriptor(int descriptor, const QString& name) {
    const std::optional<Identity> identity = identityOf(descriptor, name);
    if (!identity)
        return std::nullopt;
    const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        throw ZVError(QStringLiteral("%1 cannot be held open: %2").arg(name, systemReason()));
    return HeldFile(own, name, *identity);
}

std::optional<HeldFile> HeldFile::Open(const QString& path) {
    // Without blocking: a FIFO must not wait here for a writer.
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        throw ZVError(QStringLiteral("%1 cannot be opened: %2").arg(path, systemReason()));
    try {
        std::optional<HeldFile> held = FromDescriptor(descriptor, path);
        close(descriptor);
        return held;
    } catch (...) {
        close(descriptor);
        throw;
    }
}

HeldFile::HeldFile(int descriptor, const QString& name, const Identity& identity)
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

void HeldFile::checkUnchanged() const {
    const std::optional<Identity> now = identityOf(descriptor, fileName);
    if (!now || !(*now == identity))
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
                              .arg(systemReason()));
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
