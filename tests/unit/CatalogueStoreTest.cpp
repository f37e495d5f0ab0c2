/*
 * Checks saving and exporting a catalogue to a path, and the atomic write beneath such saves,
 * against real files and device nodes. A test fills a small database in memory or passes its own
 * writing callback, then looks at the bytes on disk, the folder listing or the error text. The
 * rule they share is that a failed write reports an error and leaves whatever stood at the path as
 * it was.
 */
#include "catalogue/CatalogueStore.h"
#include "catalogue/Database.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A file that cannot be opened gives "(unreadable)" instead of no bytes, so a lost file cannot be
// mistaken for an empty one in a comparison.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test goes on after it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void fill(zv::ZVDatabase& database) {
    // The names are appended against alphabetical order, so a call that sorted the records in
    // place would be noticed when item 0 is read again.
    for (const char* name : {"b", "a"}) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(3);
        record->SetName(name);
        database.AppendRecord(std::move(record));
    }
}

// The error text, or "" when the call succeeded.
template <typename Call> std::string errorOf(Call call) {
    // Only ZVError becomes text. Another exception type passes through and fails the test.
    try {
        call();
    } catch (const zv::ZVError& error) {
        return error.what();
    }
    return "";
}

TEST(CatalogueStore, SavesAndExportsToAPathReplacingTheOldFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("zelvador.zdb");
    writeAll(path, "old contents");
    zv::ZVDatabase database;
    fill(database);

    zv::saveCatalogueFile(database, path);
    const QByteArray saved = readAll(path);
    // The length 8 is given because the literal holds zero bytes, at which a plain conversion
    // would stop after "RW2".
    EXPECT_TRUE(saved.startsWith(QByteArray("RW2\0\2\0\0\0", 8)));
    // Each record takes 42 bytes: four 4-byte numbers, one single byte, six 4-byte text lengths
    // and the one letter of its name, 16 + 1 + 24 + 1. With the 8-byte header the file holds 92.
    EXPECT_EQ(saved.size(), 8 + 2 * 42);

    const QString exportPath = folder.filePath("zelvador.txt");
    zv::exportCatalogueFile(database, exportPath);
    EXPECT_TRUE(readAll(exportPath).contains("' Database contains 2 records.\r\n"));
    // The export writes in its own order and leaves the records where they were.
    EXPECT_EQ(database.GetItem(0).GetName(), zv::Text("b"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also
    // show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"zelvador.txt", "zelvador.zdb"}))
        << "no temporary file is left behind";
}

TEST(CatalogueStore, AFailingWriteLeavesTheOldFileAndNoTemporaryFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvador.zdb");
    writeAll(path, "old contents");
    const std::string error = errorOf([&] {
        zv::writeFileAtomically(path, [](QIODevice& device) {
            // Some bytes are already written when the error comes, so the old contents survive
            // only if they went somewhere other than the target.
            device.write("half a catalo");
            throw zv::ZVError(QStringLiteral("disk went away"));
        });
    });
    EXPECT_EQ(error, "disk went away");
    EXPECT_EQ(readAll(path), "old contents");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zelvador.zdb"});
}

TEST(CatalogueStore, AFullDeviceGivesAnErrorAndStaysADevice) {
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    zv::ZVDatabase database;
    fill(database);
    // Opening /dev/full succeeds and writing to it fails, so the error has to come from checking
    // the writes, not the open.
    EXPECT_EQ(errorOf([&] { zv::saveCatalogueFile(database, full); }), "No space left on device");
    EXPECT_EQ(errorOf([&] { zv::exportCatalogueFile(database, full); }), "No space left on device");
    EXPECT_FALSE(QFileInfo(full).isFile()) << "the device was not replaced by a file";
}

TEST(CatalogueStore, AFolderNoOneCanWriteGivesAnError) {
    zv::ZVDatabase database;
    fill(database);
    // Not even root can create files in /proc/self.
    for (const QString& path :
         {QStringLiteral("/proc/self/zelvador.zdb"), QStringLiteral("/no/such/folder/z.zdb")}) {
        EXPECT_NE(errorOf([&] { zv::saveCatalogueFile(database, path); }), "") << path.toStdString();
        EXPECT_NE(errorOf([&] { zv::exportCatalogueFile(database, path); }), "") << path.toStdString();
    }
}

TEST(CatalogueStore, AReadOnlyFolderKeepsTheOldFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvador.zdb");
    writeAll(path, "old contents");
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permission bits do not bind root, so whether the folder really refuses new files is found by
    // trying to create one.
    QFile probe(folder.filePath("probe"));
    const bool canCreate = probe.open(QIODevice::WriteOnly);
    probe.remove();
    if (canCreate) {
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running as root: a chmod'ed folder is still writable";
    }
    zv::ZVDatabase database;
    fill(database);
    EXPECT_NE(errorOf([&] { zv::saveCatalogueFile(database, path); }), "");
    EXPECT_NE(errorOf([&] { zv::exportCatalogueFile(database, path); }), "");
    // Write permission must come back before QTemporaryDir goes out of scope, or it could not
    // delete the file inside. The checks above are EXPECTs, so a failing one still reaches this
    // line.
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(path), "old contents");
}

} // namespace
