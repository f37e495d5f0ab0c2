// The in-place road of the atomic writer: a writable file in a folder the user may not write.
// Its old bytes go to a backup in the user's cache folder first; a full disk, a failing writer or
// a killed process never costs them. Run as the unprivileged user "nobody" when the tests run as
// root, since root may write any folder.
#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/InPlaceFile.h"
#include "platform/SaveBackup.h"
#include "unit/LockedFolder.h"
#include "unit/support/ChildProcess.h"
#include "unit/support/FailingInPlaceFile.h"
#include "unit/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace zvtest;

const QString kMenu = QStringLiteral(ZV_SOURCE_DIR "/examples/menu95.exe");

// A catalogue of titles on CD 3, each with a description of descriptionSize bytes.
std::unique_ptr<zv::ZVDatabase> catalogueOf(int titles, std::size_t descriptionSize) {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (int i = 0; i < titles; ++i) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(3);
        record->SetName("Title " + std::to_string(i));
        record->SetDescription(std::string(descriptionSize, char('a' + i % 26)));
        database->AppendRecord(std::move(record));
    }
    database->AddCdLabel("Zelvador 03");
    return database;
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zv::FileWriteError& error) {
        return (error.opened() ? "opened: " : "not opened: ") + error.text().toStdString();
    } catch (const zv::ZVError& error) {
        return error.text().toStdString();
    }
    return "ok";
}

zv::WriteContents writeBytes(const QByteArray& bytes) {
    return [bytes](QIODevice& device) {
        if (device.write(bytes) != bytes.size())
            throw zv::ZVError(device.errorString());
    };
}

TEST(InPlaceWrite, BacksUpTheOldBytesTellsTheReaderAndRemovesTheBackupAfterwards) {
    const LockedFolder locked(*catalogueOf(3, 10));
    const QByteArray old = zvtest::fileBytes(locked.path);
    const QByteArray fresh(200000, 'n');
    const zvtest::ChildResult child = runWithCache(locked, [&] {
        std::string seen = "no backup told";
        const std::string outcome = errorOf([&] {
            zv::writeFileAtomically(locked.path, writeBytes(fresh), [&](QFile& backup) {
                backup.seek(0);
                seen = backup.readAll() == old && zvtest::fileBytes(locked.path) == old
                           ? "backup and file old"
                           : "backup or file changed";
            });
        });
        return outcome + "; " + seen;
    });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output, "ok; backup and file old");
    EXPECT_EQ(zvtest::fileBytes(locked.path), fresh);
    EXPECT_EQ(locked.folderFiles(), QStringList{"zelvador.zdb"}) << "nothing was made beside the file";
    EXPECT_EQ(locked.cacheFiles(), QStringList{}) << "the backup went after the write";
}

// The link's folder may be writable: what counts is the folder of the file it leads to.
TEST(InPlaceWrite, AFileReachedThroughALinkIsWrittenInPlaceAndStaysBehindItsLink) {
    const LockedFolder locked(*catalogueOf(3, 10));
    const QString link = locked.cache + "/link.zdb";
    ASSERT_TRUE(QFile::link(locked.path, link));
    const zvtest::ChildResult child = runWithCache(
        locked, [&] { return errorOf([&] { zv::writeFileAtomically(link, writeBytes("new")); }); });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output, "ok");
    EXPECT_EQ(zvtest::fileBytes(locked.path), "new");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), locked.path);
    EXPECT_EQ(locked.cacheFiles(), QStringList{});
}

TEST(InPlaceWrite, AWriterThatFailsHalfwayLeavesTheOldBytes) {
    const LockedFolder locked(*catalogueOf(3, 10));
    const QByteArray old = zvtest::fileBytes(locked.path);
    const zvtest::ChildResult child = runWithCache(locked, [&] {
        return errorOf([&] {
            zv::writeFileAtomically(locked.path, [](QIODevice& device) {
                device.write(QByteArray(100000, 'x'));
                throw zv::ZVError(QStringLiteral("the title texts could not be read"));
            });
        });
    });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output, "the title texts could not be read");
    EXPECT_EQ(zvtest::fileBytes(locked.path), old);
    EXPECT_EQ(locked.cacheFiles(), QStringList{});
}

// A backup left by a write that did not finish holds the only sound copy: it is never
// overwritten by the next in-place write, and it is named.
TEST(InPlaceWrite, ABackupLeftBehindIsNamedAndStopsTheNextWriteInPlace) {
    const LockedFolder locked(*catalogueOf(3, 10));
    const QByteArray old = zvtest::fileBytes(locked.path);
    const zvtest::ChildResult child = runWithCache(locked, [&] {
        QFile original(locked.path);
        original.open(QIODevice::ReadOnly);
        const zv::SaveBackup left(locked.path, original);
        return errorOf([&] { zv::writeFileAtomically(locked.path, writeBytes("new")); });
    });
    const QString backup = locked.backupOf();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_EQ(zvtest::fileBytes(backup), old);
    EXPECT_EQ(zvtest::fileBytes(locked.path), old);
    const std::string named = ("An earlier save of " + locked.path +
                               " did not finish, so that file may be damaged. Its contents from before "
                               "that save are kept in " +
                               backup + ": copy it over the file to get them back, then remove it.")
                                  .toStdString();
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output,
              "not opened: " + named + " The file is not written in place again while that backup is there.");

    qputenv("XDG_CACHE_HOME", QFile::encodeName(locked.cache));
    const std::optional<zv::LeftBackup> found = zv::leftBackupOf(locked.path);
    ASSERT_TRUE(found);
    EXPECT_EQ(zv::leftBackupMessage(*found).toStdString(), named);
    ASSERT_EQ(zv::leftBackups().size(), 1u);
    EXPECT_EQ(zv::leftBackups()[0].file, locked.path);
    EXPECT_FALSE(zv::leftBackupOf(locked.root.filePath("other.zdb")));
    qunsetenv("XDG_CACHE_HOME");
}

// The descriptions of an open catalogue may still be read from its file: they must stay right
// after saves in place over that file (the old bytes are then only in the backup), after a
// second one, and after one over another file.
TEST(InPlaceWrite, AnOpenCatalogueKeepsItsTextsThroughSavesInPlace) {
    const LockedFolder locked(*catalogueOf(300, 500));
    const QString other = locked.folder + "/other.zdb";
    QFile::setPermissions(locked.folder, QFile::Permissions(0x7755));
    ASSERT_TRUE(zvtest::writeFileBytes(other, "another catalogue"));
    zvtest::handToUser(other);
    QFile::setPermissions(locked.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const std::string longer(5000, 'L');

    const zvtest::ChildResult child = runWithCache(locked, [&] {
        QFile file(locked.path);
        if (!file.open(QIODevice::ReadOnly))
            return std::string("cannot open");
        zv::ZVDatabase database;
        database.LoadFromFile(file);
        // Every later record moves in the saved file.
        database.EditItem(0).SetDescription(longer);
        const auto textsRight = [&] {
            for (std::int32_t i = 0; i < database.GetCount(); ++i) {
                const std::string expected = i == 0 ? longer : std::string(500, char('a' + i % 26));
                if (database.GetItem(i).GetDescription() != expected)
                    return "record " + std::to_string(i) + " wrong";
            }
            return std::string("right");
        };
        std::string outcome;
        for (const QString& target : {locked.path, locked.path, other}) {
            const std::string error = errorOf([&] { zv::saveCatalogueFile(database, target); });
            outcome += (error == "ok" ? "saved, texts " : error + ", texts ") + textsRight() + "; ";
        }
        return outcome;
    });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output, "saved, texts right; saved, texts right; saved, texts right; ");
    EXPECT_EQ(zvtest::fileBytes(other), zvtest::fileBytes(locked.path));
    EXPECT_EQ(locked.cacheFiles(), QStringList{});
}

struct LimitCase {
    const char* name;
    // Bytes a file may hold, from the old catalogue's size.
    std::optional<int> limitOverOldSize;
    int status;
    std::string err; // after "zvtool: import: cannot save PATH: "
};

TEST(InPlaceWrite, ZvtoolImportUnderAFileSizeLimitKeepsTheOldCatalogue) {
    const LimitCase cases[] = {
        {"no limit", std::nullopt, 0, ""},
        {"the backup does not fit", -100, 2, "File too large"},
        {"the new catalogue does not fit", 100, 2, "File too large"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LockedFolder locked(*catalogueOf(20, 1000));
        const QByteArray old = zvtest::fileBytes(locked.path);
        std::optional<int> limit;
        if (c.limitOverOldSize)
            limit = int(old.size()) + *c.limitOverOldSize;
        const ToolEnd end = runTool(locked, {"import", kMenu, locked.path, "--replace"}, limit);
        EXPECT_EQ(end.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(end.err, "");
            EXPECT_GT(zvtest::fileBytes(locked.path).size(), old.size() + 100);
        } else {
            EXPECT_EQ(end.err,
                      "zvtool: import: cannot save " + locked.path.toStdString() + ": " + c.err + "\n");
            EXPECT_EQ(zvtest::fileBytes(locked.path), old);
        }
        EXPECT_EQ(locked.folderFiles(), QStringList{"zelvador.zdb"});
        EXPECT_EQ(locked.cacheFiles(), QStringList{});
    }
}

struct KillCase {
    const char* name;
    // Polled until true, then zvtool is killed.
    std::function<bool(const LockedFolder&, const QByteArray& oldHeader)> moment;
    bool fileUntouched;
};

bool backupMade(const LockedFolder& locked, const QByteArray&) {
    return !locked.backupOf().isEmpty();
}

// The import adds titles: the record count in the header changes first.
bool fileBeingOverwritten(const LockedFolder& locked, const QByteArray& oldHeader) {
    QFile file(locked.path);
    return file.open(QIODevice::ReadOnly) && file.read(8) != oldHeader;
}

TEST(InPlaceWrite, AKilledSaveLeavesTheOldBytesInABackupThatTheNextStartNames) {
    const KillCase cases[] = {
        {"after the backup is made", backupMade, true},
        {"while the file is overwritten", fileBeingOverwritten, false},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LockedFolder locked(*catalogueOf(60000, 600));
        const QByteArray old = zvtest::fileBytes(locked.path);
        QProcess process;
        startTool(process, locked, {"import", kMenu, locked.path, "--replace"});
        ASSERT_TRUE(process.waitForStarted());
        while (!c.moment(locked, old.left(8)) && process.state() == QProcess::Running)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::kill(pid_t(process.processId()), SIGKILL);
        ASSERT_EQ(endOf(process).status, 128 + SIGKILL) << "killed before the save ended";

        const QString backup = locked.backupOf();
        ASSERT_FALSE(backup.isEmpty());
        EXPECT_EQ(zvtest::fileBytes(backup), old) << "the old bytes are recoverable";
        const std::string named = "An earlier save of " + locked.path.toStdString() +
                                  " did not finish, so that file may be damaged. Its contents from "
                                  "before that save are kept in " +
                                  backup.toStdString() +
                                  ": copy it over the file to get them back, then remove it.";
        const ToolEnd info = runTool(locked, {"info", locked.path});
        EXPECT_EQ(info.err.substr(0, info.err.find('\n') + 1), "zvtool: info: " + named + "\n");

        if (!c.fileUntouched) {
            EXPECT_NE(zvtest::fileBytes(locked.path), old);
            continue;
        }
        // The next save in place keeps the backup and the file as they are.
        EXPECT_EQ(zvtest::fileBytes(locked.path), old);
        const ToolEnd again = runTool(locked, {"import", kMenu, locked.path, "--replace"});
        EXPECT_EQ(again.status, 2);
        EXPECT_EQ(again.err, "zvtool: import: " + named + "\nzvtool: import: cannot save " +
                                 locked.path.toStdString() + ": " + named +
                                 " The file is not written in place again while that backup is there.\n");
        EXPECT_EQ(zvtest::fileBytes(locked.path), old);
        EXPECT_EQ(zvtest::fileBytes(backup), old);
    }
}

} // namespace

namespace {

struct FaultCase {
    const char* name;
    const char* faults; // ZV_TEST_IN_PLACE_FAULTS
    bool putBack;
};

ToolEnd runFaultyImport(const LockedFolder& locked, const char* faults) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZV_TEST_IN_PLACE_FAULTS", faults);
    QProcess process;
    startProgram(process, locked, {ZV_FAULTY_ZVTOOL, "import", kMenu, locked.path, "--replace"}, std::nullopt,
                 environment);
    return endOf(process);
}

} // namespace

// A step of the overwrite fails: the old bytes are put back, or, when putting them back fails
// too, the backup that holds them stays and is named.
TEST(InPlaceWrite, ZvtoolTellsWhetherTheOldContentsWerePutBack) {
    const FaultCase cases[] = {
        {"a write fails", "write:1", true},
        {"the sync fails", "sync:1", true},
        {"a write fails, then the write putting it back", "write:1,2", false},
        {"the sync fails, then the cut putting it back", "sync:1 truncate:1", false},
        {"the sync fails, then the sync of what was put back", "sync:1,2", false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LockedFolder locked(*catalogueOf(20, 1000));
        const QByteArray old = zvtest::fileBytes(locked.path);
        const ToolEnd end = runFaultyImport(locked, c.faults);
        EXPECT_EQ(end.status, 2);
        const std::string start =
            "zvtool: import: cannot save " + locked.path.toStdString() + ": Input/output error\n";
        if (c.putBack) {
            EXPECT_EQ(end.err, start + "Its old contents were put back.\n");
            EXPECT_EQ(zvtest::fileBytes(locked.path), old);
            EXPECT_EQ(locked.cacheFiles(), QStringList{});
        } else {
            const QString backup = locked.backupOf();
            ASSERT_FALSE(backup.isEmpty());
            EXPECT_EQ(end.err,
                      start +
                          "Its old contents could not be put back (Input/output error); they are kept in " +
                          backup.toStdString() + ".\n");
            EXPECT_EQ(zvtest::fileBytes(backup), old);
        }
        EXPECT_EQ(locked.folderFiles(), QStringList{"zelvador.zdb"});
    }
    // Without faults the same program saves.
    const LockedFolder locked(*catalogueOf(20, 1000));
    const QByteArray old = zvtest::fileBytes(locked.path);
    EXPECT_EQ(runFaultyImport(locked, "").status, 0);
    EXPECT_GT(zvtest::fileBytes(locked.path).size(), old.size());
}

// Another program (which takes no lock) writes the file while the save overwrites it, and then
// the save fails: the bytes there are no longer ours to put back; the backup stays and is named.
TEST(InPlaceWrite, AFileAnotherProgramWroteMeanwhileIsNotPutBack) {
    const LockedFolder locked(*catalogueOf(20, 1000));
    const QByteArray old = zvtest::fileBytes(locked.path);
    const QByteArray theirs(5000, 't');
    const zvtest::ChildResult child = runWithCache(locked, [&] {
        zvtest::failInPlaceSteps({{"write", {1}}}, [&] {
            QFile other(locked.path);
            if (other.open(QIODevice::WriteOnly))
                other.write(theirs);
        });
        const std::string outcome =
            errorOf([&] { zv::writeFileAtomically(locked.path, writeBytes("ours")); });
        zv::setInPlaceFileMaker({});
        return outcome;
    });
    const QString backup = locked.backupOf();
    ASSERT_FALSE(backup.isEmpty()) << child.exitStatus << child.output;
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.output,
              "opened: Input/output error\nIts old contents could not be put back (another program "
              "wrote the file meanwhile); they are kept in " +
                  backup.toStdString() + ".");
    EXPECT_EQ(zvtest::fileBytes(locked.path), theirs);
    EXPECT_EQ(zvtest::fileBytes(backup), old);
}
