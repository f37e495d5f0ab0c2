// The writer's lock of a catalogue: one holder at a time across processes, a bounded wait, a
// lock that follows the file a rename put at the path, and none left by a process that died.
#include "platform/WriterLock.h"
#include "unit/support/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::string busyText(const QString& path, std::chrono::milliseconds wait) {
    try {
        zv::WriterLock::Take(path, wait);
    } catch (const zv::WriterLockBusy& busy) {
        return busy.text().toStdString();
    }
    return "taken";
}

struct Folder {
    QTemporaryDir dir;
    QString path = dir.filePath("cat.zdb");
};

// flock locks belong to the open file, so a second holder in this process stands for another
// program: it waits the same way.
TEST(WriterLock, ASecondWriterWaitsItsBoundedTimeThenIsTold) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "a file" : "no file yet: its folder is locked");
        Folder folder;
        if (fileThere) {
            ASSERT_TRUE(zvtest::writeFileBytes(folder.path, "old"));
        }
        std::optional<zv::WriterLock> first = zv::WriterLock::Take(folder.path);
        EXPECT_TRUE(first->held());
        EXPECT_EQ(first->identity().has_value(), fileThere);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(busyText(folder.path, 150ms),
                  folder.path.toStdString() + " is being saved by another program");
        EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
        // Released, it is free at once; a reader of the file never waited.
        first.reset();
        EXPECT_EQ(busyText(folder.path, 0ms), "taken");
    }
}

TEST(WriterLock, AWaitingWriterGetsTheLockWhenTheHolderEnds) {
    Folder folder;
    ASSERT_TRUE(zvtest::writeFileBytes(folder.path, "old"));
    std::optional<zv::WriterLock> first = zv::WriterLock::Take(folder.path);
    auto second = std::async(std::launch::async, [&] { return zv::WriterLock::Take(folder.path, 5s); });
    EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout);
    first.reset();
    EXPECT_TRUE(second.get().held());
}

// The holder renames its new file over the path and lets go: the waiter must not hold the lock
// of the old file, which no name leads to any more, but the new file's.
TEST(WriterLock, AWriterWaitingThroughARenameLocksTheFileNowThere) {
    Folder folder;
    ASSERT_TRUE(zvtest::writeFileBytes(folder.path, "old"));
    std::optional<zv::WriterLock> first = zv::WriterLock::Take(folder.path);
    auto second = std::async(std::launch::async, [&] { return zv::WriterLock::Take(folder.path, 5s); });
    ASSERT_EQ(second.wait_for(50ms), std::future_status::timeout);
    const QString fresh = folder.dir.filePath("new.zdb");
    ASSERT_TRUE(zvtest::writeFileBytes(fresh, "new"));
    ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(folder.path).constData()),
              0);
    first.reset();
    const zv::WriterLock taken = second.get();
    EXPECT_TRUE(taken.held());
    EXPECT_EQ(taken.identity(), zv::FileIdentityOf(folder.path));
    // And it is that file's lock another writer meets.
    EXPECT_EQ(busyText(folder.path, 0ms), folder.path.toStdString() + " is being saved by another program");
}

// A writer of a new file holds its folder; once the file is there the next writer locks the file.
TEST(WriterLock, AFileCreatedWhileWaitingForItsFolderIsLockedItself) {
    Folder folder;
    std::optional<zv::WriterLock> creating = zv::WriterLock::Take(folder.path);
    auto second = std::async(std::launch::async, [&] { return zv::WriterLock::Take(folder.path, 5s); });
    ASSERT_EQ(second.wait_for(50ms), std::future_status::timeout);
    // Made whole and renamed into place, as every save makes a new file: the waiting writer
    // may look at the path at any moment.
    const QString temporary = folder.path + QStringLiteral(".new");
    ASSERT_TRUE(zvtest::writeFileBytes(temporary, "created"));
    ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(folder.path).constData()),
              0);
    creating.reset();
    const zv::WriterLock taken = second.get();
    EXPECT_TRUE(taken.held());
    EXPECT_EQ(taken.identity(), zv::FileIdentityOf(folder.path));
}

TEST(WriterLock, TheLockOfAProcessThatDiedIsFree) {
    Folder folder;
    ASSERT_TRUE(zvtest::writeFileBytes(folder.path, "old"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const zv::WriterLock held = zv::WriterLock::Take(folder.path);
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(busyText(folder.path, 0ms), folder.path.toStdString() + " is being saved by another program");
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(busyText(folder.path, 0ms), "taken");
    ::close(ready[0]);
    ::close(ready[1]);
}

// What no lock can be taken on is not waited for: a device is written directly.
TEST(WriterLock, NoLockForWhatIsNoRegularFile) {
    const zv::WriterLock device = zv::WriterLock::Take("/dev/null", 0ms);
    EXPECT_FALSE(device.held());
    const zv::WriterLock nowhere = zv::WriterLock::Take("/nonexistent-folder/cat.zdb", 0ms);
    EXPECT_FALSE(nowhere.held());
    EXPECT_FALSE(nowhere.identity());
}

} // namespace

// A child forked while the lock is held (the kept index's writer is one) keeps a copy of its
// descriptor; releasing the lock must free it all the same, or the child would hold off every
// other writer until it ends.
TEST(WriterLock, ReleasedWhileAForkedChildStillHoldsItsDescriptor) {
    Folder folder;
    ASSERT_TRUE(zvtest::writeFileBytes(folder.path, "old"));
    std::optional<zv::WriterLock> first = zv::WriterLock::Take(folder.path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::sleep(5);
        ::_exit(0);
    }
    first.reset();
    EXPECT_EQ(busyText(folder.path, 0ms), "taken");
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}
