#include "core/CatalogueDocument.h"
#include "catalogue/Database.h"
#include "core/BrowsingState.h"
#include "core/TitleListModel.h"
#include "core/support/CoreFixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>

using namespace zvtest;

namespace {

std::vector<Title> titles(std::initializer_list<const char*> names) {
    std::vector<Title> result;
    for (const char* name : names)
        result.push_back({.cd = 1, .name = name});
    return result;
}

// Replaces the file at path by another catalogue the way a program that saves atomically does.
void replaceByAnotherProgram(const QString& path, std::initializer_list<const char*> names) {
    const QString other = path + QStringLiteral(".new");
    writeCatalogue(*makeCatalogue(titles(names)), other);
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(other, path));
}

// The same bytes written again over the file, its old modification time then put back, the way
// cp -p and touch -r leave it.
void rewriteWithTimeSetBack(const QString& path) {
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST(CatalogueDocument, OpensAFileAndTellsItsObservers) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.zdb"));
    writeCatalogue(*makeCatalogue(titles({"a", "b"})), path);
    zv::CatalogueDocument document;
    QSignalSpy replaced(&document, &zv::CatalogueDocument::replaced);
    QSignalSpy changed(&document, &zv::CatalogueDocument::changed);
    const zv::OpenResult result = document.open(path);
    EXPECT_EQ(result.kind, zv::OpenResult::Read);
    EXPECT_EQ(document.catalogue().GetCount(), 2);
    EXPECT_EQ(document.fileName(), path);
    EXPECT_TRUE(document.cameWholeFromFile());
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.fileChangedOnDisk());
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}

// The file is opened by its descriptor, never waited on; a description read after another
// program rewrote it must still say which file changed.
TEST(CatalogueDocument, ATextReadFromAChangedFileNamesTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.zdb"));
    writeCatalogue(*makeCatalogue({{.name = "a", .description = "first"}}), path);
    zv::CatalogueDocument document;
    ASSERT_EQ(document.open(path).kind, zv::OpenResult::Read);
    rewriteWithTimeSetBack(path);
    try {
        (void)document.catalogue().GetItem(0).GetDescription();
        FAIL() << "the changed file was read";
    } catch (const zv::ZVError& error) {
        EXPECT_TRUE(error.text().startsWith(path + QStringLiteral(" has been changed since it was read")))
            << error.text().toStdString();
    }
}

TEST(CatalogueDocument, AFileThatCannotBeReadWholeIsGuarded) {
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.zdb"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a catalogue");
    file.close();
    zv::CatalogueDocument document;
    EXPECT_EQ(document.open(broken).kind, zv::OpenResult::ReadError);
    EXPECT_FALSE(document.cameWholeFromFile());
    // A missing file holds nothing to lose.
    EXPECT_EQ(document.open(folder.filePath(QStringLiteral("missing.zdb"))).kind, zv::OpenResult::NotOpened);
    EXPECT_TRUE(document.cameWholeFromFile());
}

// A FIFO, a device or a folder is refused before it is opened: an empty catalogue under its name,
// as for a file that cannot be opened.
TEST(CatalogueDocument, AFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("fifo.zdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dir = folder.filePath(QStringLiteral("folder.zdb"));
    ASSERT_TRUE(QDir().mkdir(dir));
    const QString good = folder.filePath(QStringLiteral("good.zdb"));
    writeCatalogue(*makeCatalogue(titles({"a"})), good);
    for (const QString& path : {fifo, dir, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        zv::CatalogueDocument document;
        ASSERT_EQ(document.open(good).kind, zv::OpenResult::Read);
        QSignalSpy replaced(&document, &zv::CatalogueDocument::replaced);
        EXPECT_EQ(document.open(path).kind, zv::OpenResult::NotRegular);
        EXPECT_EQ(document.catalogue().GetCount(), 0);
        EXPECT_EQ(document.fileName(), path);
        EXPECT_EQ(replaced.count(), 1);
    }
}

// Whatever stops a read besides the reader's own error (memory that ran out, here after the
// whole file was read) leaves no half-made catalogue on show: an empty one under the new name,
// told to the observers, and the error goes on to the caller.
TEST(CatalogueDocument, AReadThatFailsOtherwiseLeavesAnEmptyCatalogueAndTellsItsObservers) {
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.zdb"));
    const QString second = folder.filePath(QStringLiteral("second.zdb"));
    writeCatalogue(*makeCatalogue(titles({"a", "b"})), first);
    writeCatalogue(*makeCatalogue({{.cd = 7, .name = "c"}}), second);
    bool fail = false;
    zv::CatalogueDocument document(nullptr, [&fail](zv::ZVDatabase& into, QIODevice& file) {
        into.LoadFromFile(file);
        if (fail)
            throw std::bad_alloc();
    });
    ASSERT_EQ(document.open(first).kind, zv::OpenResult::Read);
    fail = true;
    QSignalSpy replaced(&document, &zv::CatalogueDocument::replaced);
    QSignalSpy changed(&document, &zv::CatalogueDocument::changed);
    EXPECT_THROW(document.open(second), std::bad_alloc);
    EXPECT_EQ(document.catalogue().GetCount(), 0);
    EXPECT_TRUE(document.catalogue().GetCdLabels().empty());
    EXPECT_EQ(document.fileName(), second);
    EXPECT_FALSE(document.isModified());
    // Not read whole: a save over it asks first.
    EXPECT_FALSE(document.cameWholeFromFile());
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    fail = false;
    EXPECT_EQ(document.open(first).kind, zv::OpenResult::Read);
    EXPECT_EQ(document.catalogue().GetCount(), 2);
}

TEST(CatalogueDocument, KnowsWhenAnotherProgramChangedItsFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.zdb"));
    writeCatalogue(*makeCatalogue(titles({"a"})), path);
    zv::CatalogueDocument document;
    document.open(path);
    replaceByAnotherProgram(path, {"a", "other"});
    EXPECT_TRUE(document.fileChangedOnDisk());
    // Written here, the file is the document's again.
    EXPECT_FALSE(document.save(path));
    EXPECT_FALSE(document.fileChangedOnDisk());
    // Written in place, too.
    {
        QFile same(path);
        ASSERT_TRUE(same.open(QIODevice::Append));
        same.write("x");
    }
    EXPECT_TRUE(document.fileChangedOnDisk());
    // Rewritten in place with its modification time set back.
    EXPECT_FALSE(document.save(path));
    rewriteWithTimeSetBack(path);
    EXPECT_TRUE(document.fileChangedOnDisk());
    // A file that went loses nothing when written; one that came where none was does.
    QFile::remove(path);
    EXPECT_FALSE(document.fileChangedOnDisk());
    const QString missing = folder.filePath(QStringLiteral("new.zdb"));
    document.open(missing);
    writeCatalogue(*makeCatalogue(titles({"b"})), missing);
    EXPECT_TRUE(document.fileChangedOnDisk());
}

// Between the check a save is based on (under its lock) and its commit, another program that
// takes no lock renames its file over: the commit refuses and leaves that file as it is.
TEST(CatalogueDocument, ASaveRefusesToCommitOverAFileReplacedAfterItsCheck) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.zdb"));
    writeCatalogue(*makeCatalogue(titles({"a"})), path);
    zv::CatalogueDocument document;
    document.open(path);
    const zv::WriterLock lock = document.lockForSave(path);
    replaceByAnotherProgram(path, {"other"});
    const QByteArray theirs = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const std::optional<zv::WriteFailure> failure = document.save(path, &lock);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->changedMeanwhile);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), theirs);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"cat.zdb"});
    EXPECT_TRUE(document.fileChangedOnDisk());
}

TEST(TitleListModel, KeepsTheModelContractThroughEveryChangeOfRows) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.zdb"));
    writeCatalogue(*makeCatalogue({{.cd = 1, .name = "a"}, {.cd = 2, .name = "b"}, {.cd = 2, .name = "bc"}}),
                   path);
    zv::CatalogueDocument document;
    zv::BrowsingState state(document);
    zv::TitleListModel model(document, state);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &zv::TitleListModel::rowsReset);
    document.open(path);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("b"));
    state.chooseEntry("Zelvador 02");
    EXPECT_EQ(model.rowCount(), 2);
    ASSERT_TRUE(state.narrow(zv::SearchField::Name, QStringLiteral("c")));
    EXPECT_EQ(model.recordAt(0), 2);
    EXPECT_EQ(model.recordAt(1), -1);
    // Another catalogue takes the rows of the old one away before it goes.
    document.replace(makeCatalogue({{.cd = 1, .name = "x"}}));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("x"));
    // Open, choice, search; the replacement's clearing and listing.
    EXPECT_EQ(resets.count(), 6);
}
