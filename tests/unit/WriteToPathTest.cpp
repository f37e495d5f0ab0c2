/*
 * Checks what is on disk after a catalogue is saved or exported to a path, for writes that succeed
 * and writes that fail. The tests prepare a target, write to it, and compare the bytes, the
 * folder's listing or the error text with what is expected. errorOf turns a thrown ZVError into a
 * string, with the empty string for success. The last test needs a user who may not write to the
 * folder, so its writes run in a child process that hands its outcome back as text.
 */
#include "catalogue/WriteToPath.h"
#include "catalogue/Database.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "unit/support/ChildProcess.h"
#include "unit/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The names are appended out of alphabetical order, so that a writer which sorted the records
// themselves would be noticed: position 0 must still hold "b" after an export.
void fill(zv::ZVDatabase& database) {
    for (const char* name : {"b", "a"}) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(3);
        record->SetName(name);
        database.AppendRecord(std::move(record));
    }
}

// The error text, or "" when the call succeeded.
template <typename Call> std::string errorOf(Call call) {
    try {
        // Only ZVError is caught; another kind of exception leaves errorOf and fails the test.
        call();
    } catch (const zv::ZVError& error) {
        return error.what();
    }
    return "";
}

TEST(WriteToPath, SavesAndExportsToAPathReplacingTheOldFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("zelvador.zdb");
    ASSERT_TRUE(zvtest::writeFileBytes(path, "old contents"));
    zv::ZVDatabase database;
    fill(database);

    zv::saveCatalogueFile(database, path);
    const QByteArray saved = zvtest::fileBytes(path);
    // The header is the mark RW2 with a zero byte, then the record count 2 as four bytes, lowest
    // first. The length 8 is given because the literal holds zero bytes.
    EXPECT_TRUE(saved.startsWith(QByteArray("RW2\0\2\0\0\0", 8)));
    // A record here takes 5 fixed bytes, six text lengths of 4 bytes, three more 4-byte fields and
    // the one letter of its name: 5 + 24 + 12 + 1 = 42.
    EXPECT_EQ(saved.size(), 8 + 2 * 42);

    const QString exportPath = folder.filePath("zelvador.txt");
    zv::exportCatalogueFile(database, exportPath);
    EXPECT_TRUE(zvtest::fileBytes(exportPath).contains("' Database contains 2 records.\r\n"));
    // The export writes in its own order and leaves the records where they were.
    EXPECT_EQ(database.GetItem(0).GetName(), zv::Text("b"));
    // Hidden files are listed too, since a forgotten temporary file might have a name starting
    // with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"zelvador.txt", "zelvador.zdb"}))
        << "no temporary file is left behind";
}

TEST(WriteToPath, AFailingWriteLeavesTheOldFileAndNoTemporaryFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvador.zdb");
    ASSERT_TRUE(zvtest::writeFileBytes(path, "old contents"));
    // The callback fails after part of the data is written, so the test covers a half-filled
    // temporary file. The exception must reach the caller with its own message, and the target
    // must keep its old bytes.
    const std::string error = errorOf([&] {
        zv::writeFileAtomically(path, [](QIODevice& device) {
            device.write("half a catalo");
            throw zv::ZVError(QStringLiteral("disk went away"));
        });
    });
    EXPECT_EQ(error, "disk went away");
    EXPECT_EQ(zvtest::fileBytes(path), "old contents");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zelvador.zdb"});
}

// On Linux, /dev/full accepts being opened but answers every write with the error for a full disk.
// A writer that renamed a temporary file over the path would put a regular file in the device's
// place, which the last check would catch.
TEST(WriteToPath, AFullDeviceGivesAnErrorAndStaysADevice) {
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    zv::ZVDatabase database;
    fill(database);
    EXPECT_EQ(errorOf([&] { zv::saveCatalogueFile(database, full); }), "No space left on device");
    EXPECT_EQ(errorOf([&] { zv::exportCatalogueFile(database, full); }), "No space left on device");
    EXPECT_FALSE(QFileInfo(full).isFile()) << "the device was not replaced by a file";
}

TEST(WriteToPath, AFolderNoOneCanWriteGivesAnError) {
    zv::ZVDatabase database;
    fill(database);
    // Not even root can create files in /proc/self.
    for (const QString& path :
         {QStringLiteral("/proc/self/zelvador.zdb"), QStringLiteral("/no/such/folder/z.zdb")}) {
        EXPECT_NE(errorOf([&] { zv::saveCatalogueFile(database, path); }), "") << path.toStdString();
        EXPECT_NE(errorOf([&] { zv::exportCatalogueFile(database, path); }), "") << path.toStdString();
    }
}

// One state of the target file in a folder that takes no new files, with the results expected from
// the child process and the names expected in the catalogue afterwards.
struct LockedFolderCase {
    const char* name;
    // Permissions of zelvador.zdb, or none for no file.
    std::optional<QFile::Permissions> file;
    // Must equal the child's text exactly. The export part is missing when there is no export
    // file, because the child then does not try to export.
    std::string outcome;
    std::vector<std::string> namesAfter;
};

const QFile::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFile::Permissions kReadOnly = QFileDevice::ReadOwner;

// The folder allows no temporary file: a writable file is written in place, from the catalogue
// that was read out of that very file; anything else is refused and left as it was.
TEST(WriteToPath, AFolderTheUserMayNotWriteTakesOnlyItsWritableFiles) {
    const LockedFolderCase cases[] = {
        {"writable file", kReadWrite, "probe refused; save ok; export ok", {"b", "a", "c"}},
        {"read-only file", kReadOnly, "probe refused; save failed; export failed", {"b", "a"}},
        {"no file", std::nullopt, "probe refused; save failed", {}},
    };
    for (const LockedFolderCase& locked : cases) {
        SCOPED_TRACE(locked.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("zelvador.zdb");
        const QString exportPath = folder.filePath("zelvador.txt");
        // Both files must be made while the folder can still be written to; their permissions are
        // narrowed only after their contents are in place.
        if (locked.file) {
            zv::ZVDatabase database;
            fill(database);
            zv::saveCatalogueFile(database, path);
            ASSERT_TRUE(zvtest::writeFileBytes(exportPath, "old export"));
            for (const QString& file : {path, exportPath}) {
                zvtest::handToUser(file);
                QFile::setPermissions(file, *locked.file);
            }
        }
        const QByteArray before = zvtest::fileBytes(path);
        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        // The cache is a folder of its own, outside the locked one, so that the user can still
        // write backups there.
        QTemporaryDir cache;
        zvtest::handToUser(cache.path());
        zvtest::handToUser(folder.path());
        // Read and enter, but no write: existing files can be opened, while creating, renaming or
        // removing entries is refused. This comes after the listing and the bytes are recorded for
        // the later comparison.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        const zvtest::ChildResult child = zvtest::runAsUser([&] {
            // The in-place road keeps its backup in the user's cache folder.
            qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
            // Proves that the folder really is locked for this user. If the probe could be
            // created, the outcome would begin differently and the case would fail instead of
            // passing without testing anything.
            QFile probe(folder.filePath("probe"));
            std::string outcome = probe.open(QIODevice::WriteOnly) ? "probe created" : "probe refused";
            zv::ZVDatabase database;
            // The file stays open until the child's function returns, so the save below writes to
            // a path that is still open for reading. With no file the database starts empty and
            // holds only "c".
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                database.LoadFromFile(file);
            auto record = std::make_unique<zv::ZVData>();
            record->SetName("c");
            database.AppendRecord(std::move(record));
            outcome += errorOf([&] { zv::saveCatalogueFile(database, path); }).empty() ? "; save ok"
                                                                                       : "; save failed";
            if (QFile::exists(exportPath))
                outcome += errorOf([&] { zv::exportCatalogueFile(database, exportPath); }).empty()
                               ? "; export ok"
                               : "; export failed";
            return outcome;
        });
        // Deleting files needs write permission on their folder, so it is given back before
        // QTemporaryDir removes the folder at the end of the pass.
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        EXPECT_EQ(child.exitStatus, 0) << child.output;
        EXPECT_EQ(child.output, locked.outcome);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), filesBefore)
            << "no temporary file is left behind";
        // A folder that does not exist lists as empty, so this also holds when no backup was ever
        // made.
        EXPECT_EQ(QDir(cache.path() + "/zelvador/save-backups").entryList(QDir::Files | QDir::Hidden),
                  QStringList{})
            << "no backup is left behind";
        if (!locked.file)
            continue;
        // A refused save must leave the bytes as they were; the names are then read back in either
        // case.
        if (locked.outcome.find("save ok") == std::string::npos) {
            EXPECT_EQ(zvtest::fileBytes(path), before);
        }
        zv::ZVDatabase reread;
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        reread.LoadFromFile(saved);
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < reread.GetCount(); ++i)
            names.emplace_back(reread.GetItem(i).GetName().value_or("(absent)"));
        EXPECT_EQ(names, locked.namesAfter);
        // Both sides are yes or no: the line with 3 records must be there exactly when the export
        // succeeded. For the read-only file the old export text stays, so both are false.
        EXPECT_EQ(zvtest::fileBytes(exportPath).contains("' Database contains 3 records.\r\n"),
                  locked.outcome.find("export ok") != std::string::npos);
    }
}

} // namespace
