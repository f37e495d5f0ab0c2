#include "WriterLock.h"

#include "FileBytes.h"
#include "System.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <thread>
#include <utility>

namespace zv {

namespace {

constexpr std::chrono::milliseconds kRetryPause{10};

sys::Lock tryLock(sys::Descriptor descriptor) {
    const sys::Lock outcome = sys::tryLockExclusive(descriptor);
    if (outcome == sys::Lock::Failed)
        throw ZVError(QCoreApplication::translate("Saving", "cannot lock the file: %1")
                          .arg(systemReason(sys::lastError())));
    return outcome;
}

// What the path names now: a regular file (its descriptor, opened without blocking, so that a
// FIFO put there cannot hang us), nothing, or anything else.
struct Opened {
    sys::Descriptor descriptor = sys::kNoDescriptor;
    bool missing = false;
};

Opened openRegular(const QString& path, bool forWriting) {
    // A device is not even opened: opening some (a tape drive) already does something.
    const std::optional<sys::Status> named = sys::statusOf(path);
    if (!named)
        return {sys::kNoDescriptor, sys::isNotFound(sys::lastError())};
    if (named->kind != sys::Kind::Regular)
        return {};
    const sys::Descriptor descriptor = sys::openWithoutWaiting(path, forWriting);
    if (descriptor < 0)
        return {sys::kNoDescriptor, sys::isNotFound(sys::lastError())};
    const std::optional<sys::Status> status = sys::statusOf(descriptor);
    if (!status || status->kind != sys::Kind::Regular) {
        sys::close(descriptor);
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
    sys::Descriptor descriptor = sys::kNoDescriptor;
    bool isFolder = false;
};

Candidate candidateFor(const QString& path, bool forWriting) {
    const Opened opened = openRegular(path, forWriting);
    if (opened.descriptor >= 0 || !opened.missing)
        return {opened.descriptor, false};
    return {sys::openFolder(QFileInfo(path).absolutePath()), true};
}

bool stillRight(const Candidate& candidate, const QString& path) {
    const std::optional<FileIdentity> there = FileIdentityOf(path);
    if (candidate.isFolder)
        return !there;
    return sameFile(FileIdentityOf(candidate.descriptor), there);
}

} // namespace

WriterLock WriterLock::Take(const QString& path, std::chrono::milliseconds wait,
                            const std::function<void()>& whileWaiting) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool forWriting = false;
    for (;;) {
        const Candidate candidate = candidateFor(path, forWriting);
        if (candidate.descriptor < 0)
            return WriterLock(sys::kNoDescriptor, FileIdentityOf(path));
        sys::Lock outcome = sys::Lock::Busy;
        try {
            outcome = tryLock(candidate.descriptor);
        } catch (...) {
            sys::close(candidate.descriptor);
            throw;
        }
        if (outcome == sys::Lock::NeedsWriting && !forWriting && !candidate.isFolder) {
            sys::close(candidate.descriptor);
            forWriting = true;
            continue;
        }
        // A file system that keeps no locks: the commit's checks still hold.
        if (outcome == sys::Lock::NoLocks || outcome == sys::Lock::NeedsWriting) {
            sys::close(candidate.descriptor);
            return WriterLock(sys::kNoDescriptor, FileIdentityOf(path));
        }
        if (outcome == sys::Lock::Taken) {
            // Another writer may have renamed its file over the path (or created it) while we
            // waited: then the lock taken is not the path's, and the path is locked anew.
            if (stillRight(candidate, path))
                return WriterLock(candidate.descriptor,
                                  candidate.isFolder ? std::nullopt : FileIdentityOf(candidate.descriptor));
            sys::close(candidate.descriptor);
            continue;
        }
        sys::close(candidate.descriptor);
        if (std::chrono::steady_clock::now() >= deadline)
            throw WriterLockBusy(path);
        if (whileWaiting)
            whileWaiting();
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Unlocked before it is closed: a child forked meanwhile holds a copy of the descriptor, which
// would keep the lock until that child ends.
void WriterLock::release(int descriptor) {
    if (descriptor >= 0) {
        sys::unlock(descriptor);
        sys::close(descriptor);
    }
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
