#include "System.h"

#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/mman.h>
#endif

namespace zv::sys {

namespace {

std::int64_t nanoseconds(const timespec& time) {
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

Status statusFrom(const struct stat& status) {
    Status result;
    result.kind = S_ISREG(status.st_mode)   ? Kind::Regular
                  : S_ISBLK(status.st_mode) ? Kind::BlockDevice
                  : S_ISDIR(status.st_mode) ? Kind::Folder
                                            : Kind::Other;
    FileIdentity& identity = result.identity;
    identity.device = std::uint64_t(status.st_dev);
    identity.inode = std::uint64_t(status.st_ino);
    identity.size = std::int64_t(status.st_size);
    identity.modifiedNs = nanoseconds(status.st_mtim);
    identity.changedNs = nanoseconds(status.st_ctim);
    identity.links = std::uint64_t(status.st_nlink);
    return result;
}

} // namespace

int lastError() {
    return errno;
}

bool isNotFound(int error) {
    return error == ENOENT;
}

bool isInterrupted(int error) {
    return error == EINTR;
}

std::optional<Status> statusOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

std::optional<Status> statusOf(Descriptor descriptor) {
    struct stat status {};
    if (descriptor < 0) {
        errno = EBADF;
        return std::nullopt;
    }
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

Descriptor openWithoutWaiting(const QString& path, bool forWriting) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        errno = ENOENT;
        return kNoDescriptor;
    }
    return ::open(name.constData(), (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

Descriptor openFolder(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

Descriptor duplicate(Descriptor descriptor) {
    return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

void close(Descriptor descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
}

std::int64_t readAt(Descriptor descriptor, std::uint64_t offset, char* into, std::size_t size) {
    if (offset > largestOffset()) {
        errno = EINVAL;
        return -1;
    }
    return std::int64_t(::pread(descriptor, into, size, off_t(offset)));
}

std::uint64_t largestOffset() {
    return std::uint64_t(std::numeric_limits<off_t>::max());
}

std::uint64_t blockDeviceSize(Descriptor descriptor) {
#ifdef BLKGETSIZE64
    std::uint64_t size = 0;
    if (::ioctl(descriptor, BLKGETSIZE64, &size) == 0)
        return size;
#endif
    const off_t end = ::lseek(descriptor, 0, SEEK_END);
    return end < 0 ? 0 : std::uint64_t(end);
}

int preallocate(Descriptor descriptor, std::int64_t size) {
    return ::posix_fallocate(descriptor, 0, off_t(size));
}

bool sync(Descriptor descriptor) {
    return ::fsync(descriptor) == 0;
}

bool isSyncUnsupported(int error) {
    return error == EINVAL || error == ENOTSUP;
}

bool startWriting(Descriptor descriptor, std::int64_t offset, std::int64_t size) {
#ifdef Q_OS_LINUX
    return ::sync_file_range(descriptor, offset, size, SYNC_FILE_RANGE_WRITE) == 0;
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(offset);
    Q_UNUSED(size);
    return false;
#endif
}

void waitWritten(Descriptor descriptor, std::int64_t offset, std::int64_t size) {
#ifdef Q_OS_LINUX
    ::sync_file_range(descriptor, offset, size,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(offset);
    Q_UNUSED(size);
#endif
}

bool writeDirectly(Descriptor descriptor, bool direct) {
#ifdef O_DIRECT
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return false;
    return ::fcntl(descriptor, F_SETFL, direct ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
#else
    Q_UNUSED(descriptor);
    return !direct;
#endif
}

bool isMisalignedWrite(int error) {
    return error == EINVAL;
}

Lock tryLockExclusive(Descriptor descriptor) {
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return Lock::Taken;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Lock::Busy;
        // NFS keeps an exclusive lock only on a file open for writing.
        if (errno == EBADF)
            return Lock::NeedsWriting;
        // A file system that keeps no locks.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return Lock::NoLocks;
        return Lock::Failed;
    }
}

void unlock(Descriptor descriptor) {
    ::flock(descriptor, LOCK_UN);
}

char* allocatePages(std::size_t size) {
#ifdef Q_OS_LINUX
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: where the system has no huge pages to give, the block keeps small ones.
    ::madvise(block, size, MADV_HUGEPAGE);
    return static_cast<char*>(block);
#else
    Q_UNUSED(size);
    return nullptr;
#endif
}

char* resizePages(char* pages, std::size_t oldSize, std::size_t newSize) {
#ifdef Q_OS_LINUX
    void* moved = ::mremap(pages, oldSize, newSize, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(moved, newSize, MADV_HUGEPAGE);
    return static_cast<char*>(moved);
#else
    // allocatePages gives none here.
    Q_UNUSED(pages);
    Q_UNUSED(oldSize);
    Q_UNUSED(newSize);
    throw std::bad_alloc();
#endif
}

void releasePages(char* pages, std::size_t size) {
#ifdef Q_OS_LINUX
    ::munmap(pages, size);
#else
    Q_UNUSED(pages);
    Q_UNUSED(size);
#endif
}

bool isTerminal(Descriptor descriptor) {
    return ::isatty(descriptor) == 1;
}

std::int64_t nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Descriptor openOwnFile(const std::string& path, std::uint64_t& size) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return kNoDescriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(descriptor);
        return kNoDescriptor;
    }
    size = std::uint64_t(status.st_size);
    return descriptor;
}

Descriptor createPrivateFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

std::int64_t writeAt(Descriptor descriptor, std::uint64_t offset, const char* data, std::size_t size) {
    return ::pwrite(descriptor, data, size, off_t(offset));
}

bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

void touchFile(const std::string& path) {
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

std::vector<FolderFile> regularFilesIn(const std::string& folder) {
    std::vector<FolderFile> files;
    DIR* const entries = ::opendir(folder.c_str());
    if (!entries)
        return files;
    const int at = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        struct stat status {};
        if (::fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        files.push_back({entry->d_name,
                         std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                         std::uint64_t(status.st_size)});
    }
    ::closedir(entries);
    return files;
}

// Two forks, so that the worker belongs to no one who must wait for it: the first child ends at
// once and is reaped here; the second, adopted by the system, does the work.
bool runDetached(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::fork() == 0) {
            ::close_range(3, ~0U, 0);
            const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(nothing, standard);
            try {
                work();
            } catch (...) {
            }
        }
        ::_exit(0);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace zv::sys
