#include "WriterLock.h"

#include "FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {

constexpr std::chrono::milliseconds kRetryPause{10};

#ifndef _WIN32

enum class Try { Taken, Busy, NeedsWriting, NoLocks };

Try tryLock(int descriptor) {
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return Try::Taken;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Try::Busy;
        // NFS keeps an exclusive lock only on a file open for writing.
        if (errno == EBADF)
            return Try::NeedsWriting;
        // A file system that keeps no locks: the commit's checks still hold.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return Try::NoLocks;
        throw ZVError(QStringLiteral("cannot lock the file: %1").arg(systemReason(errno)));
    }
}

// What the path names now: a regular file (its descriptor, opened without blocking, so that a
// FIFO put there cannot hang us), nothing, or anything else.
struct Opened {
    int descriptor = -1;
    bool missing = false;
};

Opened openRegular(const QByteArray& path, int access) {
    // A device is not even opened: opening some (a tape drive) already does something.
    struct stat named {};
    if (::stat(path.constData(), &named) != 0)
        return {-1, errno == ENOENT};
    if (!S_ISREG(named.st_mode))
        return {};
    const int descriptor = ::open(path.constData(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return {-1, errno == ENOENT};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {};
    }
    return {descriptor, false};
}

bool sameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && a->device == b->device && a->inode == b->inode;
}

// The file to lock and how the lock is proven still right once taken: the path names that file,
// or (for the folder of a missing file) still names nothing.
struct Candidate {
    int descriptor = -1;
    bool isFolder = false;
};

Candidate candidateFor(const QString& path, const QByteArray& encoded, int access) {
    const Opened opened = openRegular(encoded, access);
    if (opened.descriptor >= 0 || !opened.missing)
        return {opened.descriptor, false};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return {::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), true};
}

bool stillRight(const Candidate& candidate, const QString& path) {
    const std::optional<FileIdentity> there = FileIdentityOf(path);
    if (candidate.isFolder)
        return !there;
    return sameFile(FileIdentityOf(candidate.descriptor), there);
}

#endif

} // namespace

WriterLock WriterLock::Take(const QString& path, std::chrono::milliseconds wait,
                            const std::function<void()>& whileWaiting) {
#ifdef _WIN32
    Q_UNUSED(wait);
    Q_UNUSED(whileWaiting);
    return WriterLock(-1, FileIdentityOf(path));
#else
    const QByteArray encoded = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int access = O_RDONLY;
    for (;;) {
        const Candidate candidate = candidateFor(path, encoded, access);
        if (candidate.descriptor < 0)
            return WriterLock(-1, FileIdentityOf(path));
        Try outcome = Try::Busy;
        try {
            outcome = tryLock(candidate.descriptor);
        } catch (...) {
            ::close(candidate.descriptor);
            throw;
        }
        if (outcome == Try::NeedsWriting && access == O_RDONLY && !candidate.isFolder) {
            ::close(candidate.descriptor);
            access = O_RDWR;
            continue;
        }
        if (outcome == Try::NoLocks || outcome == Try::NeedsWriting) {
            ::close(candidate.descriptor);
            return WriterLock(-1, FileIdentityOf(path));
        }
        if (outcome == Try::Taken) {
            // Another writer may have renamed its file over the path (or created it) while we
            // waited: then the lock taken is not the path's, and the path is locked anew.
            if (stillRight(candidate, path))
                return WriterLock(candidate.descriptor,
                                  candidate.isFolder ? std::nullopt : FileIdentityOf(candidate.descriptor));
            ::close(candidate.descriptor);
            continue;
        }
        ::close(candidate.descriptor);
        if (std::chrono::steady_clock::now() >= deadline)
            throw WriterLockBusy(path);
        if (whileWaiting)
            whileWaiting();
        std::this_thread::sleep_for(kRetryPause);
    }
#endif
}

// Unlocked before it is closed: a child forked meanwhile holds a copy of the descriptor, which
// would keep the lock until that child ends.
void WriterLock::release(int descriptor) {
#ifndef _WIN32
    if (descriptor >= 0) {
        ::flock(descriptor, LOCK_UN);
        ::close(descriptor);
    }
#endif
}

WriterLock::WriterLock(int descriptor, const std::optional<FileIdentity>& identity)
    : descriptor(descriptor), lockedIdentity(identity) {}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), lockedIdentity(other.lockedIdentity) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
    if (this != &other) {
        release(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        lockedIdentity = other.lockedIdentity;
    }
    return *this;
}

WriterLock::~WriterLock() {
    release(descriptor);
}

} // namespace zv
