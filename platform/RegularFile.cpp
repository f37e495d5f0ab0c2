#include "RegularFile.h"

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

} // namespace

RegularFile::Opened RegularFile::Open(const QString& path, Accept accept) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // Looked at before the open, so that nothing is opened that could block or act on opening.
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0)
        return {nullptr, Refusal::CannotOpen};
    if (!accepted(status, accept))
        return {nullptr, Refusal::NotRegular};
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {nullptr, Refusal::CannotOpen};
    // The name may have been pointed elsewhere between the look and the open.
    if (::fstat(descriptor, &status) != 0 || !accepted(status, accept)) {
        ::close(descriptor);
        return {nullptr, Refusal::NotRegular};
    }
    const bool blockDevice = S_ISBLK(status.st_mode);
    const std::uint64_t size = blockDevice ? blockDeviceSize(descriptor) : std::uint64_t(status.st_size);
    return {std::unique_ptr<RegularFile>(new RegularFile(descriptor, size, blockDevice)), Refusal::None};
}

RegularFile::~RegularFile() {
    ::close(descriptor);
}

bool RegularFile::readAt(std::uint64_t offset, void* out, std::uint64_t count) const {
    constexpr std::uint64_t kOffsetLimit = std::uint64_t(std::numeric_limits<off_t>::max());
    if (offset > kOffsetLimit || count > kOffsetLimit - offset)
        return false;
    auto* into = static_cast<char*>(out);
    while (count > 0) {
        const ssize_t got = ::pread(descriptor, into, std::size_t(count), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // The file ends before the bytes asked for, or cannot be read: nothing is filled in.
        if (got <= 0)
            return false;
        into += got;
        offset += std::uint64_t(got);
        count -= std::uint64_t(got);
    }
    return true;
}

} // namespace zv
