#include "RegularFile.h"

#include "FileBytes.h"
#include "System.h"

#include <QFile>

namespace zv {

namespace {

bool accepted(const sys::Status& status, RegularFile::Accept accept) {
    return status.kind == sys::Kind::Regular ||
           (accept == RegularFile::Accept::RegularOrBlockDevice && status.kind == sys::Kind::BlockDevice);
}

struct Descriptor {
    sys::Descriptor descriptor = sys::kNoDescriptor;
    RegularFile::Refusal refusal = RegularFile::Refusal::None;
    int error = 0;
    sys::Status status;
};

// The descriptor of path, opened read-only when it is a file that accept lets through, with what
// the system says of the file opened.
Descriptor openDescriptor(const QString& path, RegularFile::Accept accept) {
    // Looked at before the open, so that nothing is opened that could block or act on opening.
    const std::optional<sys::Status> before = sys::statusOf(path);
    if (!before)
        return {sys::kNoDescriptor, RegularFile::Refusal::CannotOpen, sys::lastError(), {}};
    if (!accepted(*before, accept))
        return {sys::kNoDescriptor, RegularFile::Refusal::NotRegular, 0, {}};
    const sys::Descriptor descriptor = sys::openWithoutWaiting(path);
    if (descriptor < 0)
        return {sys::kNoDescriptor, RegularFile::Refusal::CannotOpen, sys::lastError(), {}};
    // The name may have been pointed elsewhere between the look and the open.
    const std::optional<sys::Status> opened = sys::statusOf(descriptor);
    if (!opened || !accepted(*opened, accept)) {
        sys::close(descriptor);
        return {sys::kNoDescriptor, RegularFile::Refusal::NotRegular, 0, {}};
    }
    return {descriptor, RegularFile::Refusal::None, 0, *opened};
}

} // namespace

RegularFile::Opened RegularFile::Open(const QString& path, Accept accept) {
    const Descriptor opened = openDescriptor(path, accept);
    if (opened.refusal != Refusal::None)
        return {nullptr, opened.refusal};
    const bool blockDevice = opened.status.kind == sys::Kind::BlockDevice;
    const std::uint64_t size =
        blockDevice ? sys::blockDeviceSize(opened.descriptor) : std::uint64_t(opened.status.identity.size);
    return {std::unique_ptr<RegularFile>(new RegularFile(opened.descriptor, size, blockDevice)),
            Refusal::None};
}

RegularFile::~RegularFile() {
    sys::close(descriptor);
}

RegularFile::Refusal OpenRegularFile(QFile& file, const QString& path, QString* reason) {
    const Descriptor opened = openDescriptor(path, RegularFile::Accept::RegularOnly);
    if (opened.refusal == RegularFile::Refusal::None) {
        file.setFileName(path);
        if (file.open(opened.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return RegularFile::Refusal::None;
        sys::close(opened.descriptor);
        if (reason)
            *reason = file.errorString();
        return RegularFile::Refusal::CannotOpen;
    }
    if (reason && opened.refusal == RegularFile::Refusal::CannotOpen)
        *reason = systemReason(opened.error);
    return opened.refusal;
}

bool RegularFile::readAt(std::uint64_t offset, void* out, std::uint64_t count) const {
    const std::uint64_t limit = sys::largestOffset();
    lastError = 0;
    if (offset > limit || count > limit - offset)
        return false;
    auto* into = static_cast<char*>(out);
    while (count > 0) {
        const std::int64_t got = sys::readAt(descriptor, offset, into, std::size_t(count));
        const int error = got < 0 ? sys::lastError() : 0;
        if (got < 0 && sys::isInterrupted(error))
            continue;
        // The file ends before the bytes asked for, or cannot be read: nothing is filled in.
        if (got < 0)
            lastError = error;
        if (got <= 0)
            return false;
        into += got;
        offset += std::uint64_t(got);
        count -= std::uint64_t(got);
    }
    return true;
}

} // namespace zv
