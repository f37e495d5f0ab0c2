#include "HeldFile.h"

#include "Errors.h"
#include "FileBytes.h"
#include "System.h"

#include <QCoreApplication>
#include <QFile>
#include <utility>

namespace zv {

std::optional<HeldFile> HeldFile::FromDescriptor(int descriptor, const QString& name) {
    const std::optional<sys::Status> status = sys::statusOf(descriptor);
    if (!status)
        throw ZVError(QCoreApplication::translate("Catalogue", "%1 cannot be read: %2")
                          .arg(name, systemReason(sys::lastError())));
    if (status->kind != sys::Kind::Regular)
        return std::nullopt;
    const int own = sys::duplicate(descriptor);
    if (own < 0)
        throw ZVError(QCoreApplication::translate("Catalogue", "%1 cannot be held open: %2")
                          .arg(name, systemReason(sys::lastError())));
    return HeldFile(own, name, status->identity);
}

HeldFile::HeldFile(int descriptor, const QString& name, const FileIdentity& identity)
    : descriptor(descriptor), fileName(name), identity(identity) {}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), fileName(std::move(other.fileName)),
      identity(other.identity) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        sys::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        fileName = std::move(other.fileName);
        identity = other.identity;
    }
    return *this;
}

HeldFile::~HeldFile() {
    sys::close(descriptor);
}

// Size and time are not compared: a file rewritten in place still counts as this one, though
// checkUnchanged refuses it.
bool HeldFile::isFileAt(const QString& path) const {
    const std::optional<FileIdentity> there = FileIdentityOf(path);
    return there && there->device == identity.device && there->inode == identity.inode;
}

void HeldFile::checkUnchanged() const {
    const std::optional<FileIdentity> now = FileIdentityOf(descriptor);
    if (!now || !HoldsSameBytes(identity, *now))
        throw ZVError(QCoreApplication::translate(
                          "Catalogue", "%1 has been changed since it was read: its descriptions and "
                                       "scripts can no longer be read from it")
                          .arg(fileName));
}

void HeldFile::readAt(std::uint64_t offset, char* into, std::size_t size) const {
    checkUnchanged();
    readAtUnchecked(offset, into, size);
    // Catches a write made during the read. The buffer is filled by then, so its bytes count only
    // if this returns.
    checkUnchanged();
}

void HeldFile::readAtUnchecked(std::uint64_t offset, char* into, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t got = sys::readAt(descriptor, offset + done, into + done, size - done);
        const int error = got < 0 ? sys::lastError() : 0;
        if (got < 0 && sys::isInterrupted(error))
            continue;
        if (got < 0)
            throw ZVError(QCoreApplication::translate("Catalogue", "%1 cannot be read at byte %2: %3")
                              .arg(fileName)
                              .arg(offset + done)
                              .arg(systemReason(error)));
        if (got == 0)
            throw ZVError(QCoreApplication::translate(
                              "Catalogue", "%1 ends at byte %2, before the %3 bytes asked for at byte %4")
                              .arg(fileName)
                              .arg(offset + done)
                              .arg(size)
                              .arg(offset));
        done += std::size_t(got);
    }
}

} // namespace zv
