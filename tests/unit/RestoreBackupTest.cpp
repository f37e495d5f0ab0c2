// Putting back a backup that a save in place left when it did not finish: in place again (the
// folder takes no new file), run as the unprivileged user "nobody" when the tests run as root.
#include "platform/RestoreBackup.h"
#include "LockedFolder.h"
#include "platform/Errors.h"
#include "unit/support/Files.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace zvtest;

std::unique_ptr<zv::ZVDatabase> catalogueOf(const std::string& name) {
    auto database = std::make_unique<zv::ZVDatabase>();
    auto record = std::make_unique<zv::ZVData>();
    record->SetCdNumber(3);
    record->SetName(name);
    database->AppendRecord(std::move(record));
    return database;
}

// In the child: the backup a killed save leaves, the file half overwritten, then the restore
// (after making the file read-only when asked to).
std::string leaveThenRestore(const LockedFolder& locked, bool fileReadOnly) {
    {
        QFile original(locked.path);
        if (!original.open(QIODevice::ReadOnly))
            return "cannot open";
        const zv::SaveBackup left(locked.path, original);
    }
    QFile half(locked.path);
    if (!half.open(QIODevice::ReadWrite) || half.write("half written") != 12)
        return "cannot overwrite";
    half.close();
    if (fileReadOnly)
        QFile::setPermissions(locked.path, QFileDevice::ReadOwner);
    const std::optional<zv::LeftBackup> left = zv::leftBackupOf(locked.path);
    if (!left)
        return "no backup left";
    try {
        zv::restoreLeftBackup(*left);
    } catch (const zv::ZVError& error) {
        return "refused: " + error.text().toStdString();
    }
    return "ok";
}

TEST(RestoreBackup, PutsTheOldBytesBackInPlaceAndRemovesTheBackup) {
    const LockedFolder locked(*catalogueOf("Old"));
    const QByteArray old = fileBytes(locked.path);
    const ChildResult child = runWithCache(locked, [&] { return leaveThenRestore(locked, false); });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output, "ok");
    EXPECT_EQ(fileBytes(locked.path), old);
    EXPECT_EQ(locked.cacheFiles(), QStringList{});
    EXPECT_EQ(locked.folderFiles(), QStringList{"zelvador.zdb"});
}

TEST(RestoreBackup, KeepsTheBackupUnderItsNameWhenTheFileCannotBeWritten) {
    const LockedFolder locked(*catalogueOf("Old"));
    const QByteArray old = fileBytes(locked.path);
    const ChildResult child = runWithCache(locked, [&] { return leaveThenRestore(locked, true); });
    QFile::setPermissions(locked.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output.rfind("refused: ", 0), 0u) << child.output;
    EXPECT_TRUE(fileBytes(locked.path).startsWith("half written"));
    const QString backup = locked.backupOf();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_FALSE(backup.endsWith(".restoring.backup")) << backup.toStdString();
    EXPECT_EQ(fileBytes(backup), old);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(locked.cache));
    EXPECT_TRUE(zv::leftBackupOf(locked.path));
    qunsetenv("XDG_CACHE_HOME");
}

} // namespace
