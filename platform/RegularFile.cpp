#include "RegularFile.h"

#include "FileBytes.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#endif

namespace zv {

namespace {

bool accepted(const struct stat& status, RegularFile::Accept accept) {
    return S_ISREG(status.st_mode) ||
           (accept == RegularFile::Accept::RegularOrBlockDevice && S_ISBLK(status.st_mode));
}

std::uint64_t blockDeviceSize(int descriptor) {
#ifdef BLKGETSIZE64
    std::uint64_t size = 0;
    if (::ioctl(descriptor, BLKGETSIZE64, &size) == 0)
        return size;
#endif
    const off_t end = ::lseek(descriptor, 0, SEEK_END);
    return end < 0 ? 0 : std::uint64_t(end);
}

struct Descriptor {
    int descriptor = -1;
    RegularFile::Refusal refusal = RegularFile::Refusal::None;
    int error = 0;
};

// The descriptor of path, opened read-only when it is a file that accept lets through; status
// receives what fstat says of it.
Descriptor openDescriptor(const QString& path, RegularFile::Accept accept, struct stat& status) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before the open, so that nothing is opened that could block or act on opening.
    if (name.isEmpty())
        return {-1, RegularFile::Refusal::CannotOpen, ENOENT};
    if (::stat(name.constData(), &status) != 0)
        return {-1, RegularFile::Refusal::CannotOpen, errno};
    if (!accepted(status, accept))
        return {-1, RegularFile::Refusal::NotRegular, 0};
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {-1, RegularFile::Refusal::CannotOpen, errno};
    // The name may have been pointed elsewhere between the look and the open.
    if (::fstat(descriptor, &status) != 0 || !accepted(status, accept)) {
        ::close(descriptor);
        return {-1, RegularFile::Refusal::NotRegular, 0};
    }
    return {descriptor, RegularFile::Refusal::None, 0};
}

} // namespace

RegularFile::Opened RegularFile::Open(const QString& path, Accept accept) {
    struct stat status {};
    const Descriptor opened = openDescriptor(path, accept, status);
    if (opened.refusal != Refusal::None)
        return {nullptr, opened.refusal};
    const bool blockDevice = S_ISBLK(status.st_mode);
    const std::uint64_t size =
        blockDevice ? blockDeviceSize(opened.descriptor) : std::uint64_t(status.st_size);
    return {std::unique_ptr<RegularFile>(new RegularFile(opened.descriptor, size, blockDevice)),
            Refusal::None};
}

RegularFile::~RegularFile() {
    ::close(descriptor);
}

RegularFile::Refusal OpenRegularFile(QFile& file, const QString& path, QString* reason) {
    struct stat status {};
    const Descriptor opened = openDescriptor(path, RegularFile::Accept::RegularOnly, status);
    if (opened.refusal == RegularFile::Refusal::None) {
        file.setFileName(path);
        if (file.open(opened.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return RegularFile::Refusal::None;
        ::close(opened.descriptor);
        if (reason)
            *reason = file.errorString();
        return RegularFile::Refusal::CannotOpen;
    }
    if (reason && opened.refusal == RegularFile::Refusal::CannotOpen)
        *reason = systemReason(opened.error);
    return opened.refusal;
}

bool RegularFile::readAt(std::uint64_t offset, void* out, std::uint64_t count) const {
    constexpr std::uint64_t kOffsetLimit = std::uint64_t(std::numeric_limits<off_t>::max());
    lastError = 0;
    if (offset > kOffsetLimit || count > kOffsetLimit - offset)
        return false;
    auto* into = static_cast<char*>(out);
    while (count > 0) {
        const ssize_t got = ::pread(descriptor, into, std::size_t(count), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // The file ends before the bytes asked for, or cannot be read: nothing is filled in.
        if (got < 0)
            lastError = errno;
        if (got <= 0)
            return false;
        into += got;
        offset += std::uint64_t(got);
        count -= std::uint64_t(got);
    }
    return true;
}

} // namespace zv
