#pragma once

#include "Errors.h"
#include "FileIdentity.h"

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace zv {

// How long a second writer waits for the one that holds the lock before it gives up: a save of
// a large catalogue takes about a second.
constexpr std::chrono::milliseconds kWriterLockWait{3000};

// Another writer kept the lock of path for longer than the wait.
class WriterLockBusy : public ZVError {
public:
    explicit WriterLockBusy(const QString& path)
        : ZVError(QCoreApplication::translate("Saving", "%1 is being saved by another program").arg(path)),
          lockedPath(path) {}
    const QString& path() const { return lockedPath; }

private:
    QString lockedPath;
};

// The lock one writer of a file holds from the read its write is based on to the end of its
// commit: an exclusive advisory lock (flock) on the file itself, so that every user who can open
// the file sees it and nothing is made beside it (a folder the user may not write still works).
// While no file is at the path its folder is locked instead, so that two writers creating it meet
// too. Readers take no lock. The kernel drops the lock of a process that dies.
class WriterLock {
public:
    // Takes the lock of the file at path, trying again for at most wait while another writer
    // holds it (calling whileWaiting between tries); throws WriterLockBusy after that. A path
    // that names no regular file and no folder to create one in is not locked (a device is
    // written directly; a missing folder fails the write itself).
    static WriterLock Take(const QString& path, std::chrono::milliseconds wait = kWriterLockWait,
                           const std::function<void()>& whileWaiting = {});

    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&& other) noexcept;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    ~WriterLock();

    // Whether the lock is held (false where the file system keeps no locks, or nothing is locked).
    bool held() const { return descriptor >= 0; }
    // The file the path named when the lock was taken; none when no file was there. A write
    // under this lock commits only while the path still names that file, unchanged.
    const std::optional<FileIdentity>& identity() const { return lockedIdentity; }

private:
    WriterLock(int descriptor, const std::optional<FileIdentity>& identity);
    static void release(int descriptor);

    int descriptor = -1;
    std::optional<FileIdentity> lockedIdentity;
};

} // namespace zv
