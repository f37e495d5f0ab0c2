// The window's save beside zvtool on one catalogue, on both roads of a save, and the window's
// message when an in-place save fails and its old bytes are (or cannot be) put back. Permissions
// must hold as for any user: when the tests run as root, each test runs again as "nobody".
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "gui/support/WindowFixture.h"
#include "platform/InPlaceFile.h"
#include "unit/support/FailingInPlaceFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

using namespace zvtest;

namespace {

constexpr int kRounds = 20;

// Runs the current test again in a process of its own as "nobody" when the tests run as root;
// true when the caller is to run the test itself.
bool runsHere() {
    if (::geteuid() != 0)
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("setpriv",
                {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    const bool ended = child.waitForFinished(110000);
    const std::string output = child.readAll().toStdString();
    EXPECT_TRUE(ended) << output;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    return false;
}

// A catalogue in a folder of its own, which the user may write or not (the in-place road).
struct CatalogueFolder {
    QTemporaryDir root;
    QString folder = root.filePath("catalogues");
    QString path = folder + "/zelvador.zdb";

    explicit CatalogueFolder(bool writable) {
        QDir().mkpath(folder);
        std::vector<Title> titles;
        for (int i = 0; i < 200; ++i)
            titles.push_back(
                {.cd = 3, .name = "Held " + std::to_string(i), .description = std::string(300, 'h')});
        writeCatalogue(*makeCatalogue(titles), path);
        if (!writable)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~CatalogueFolder() { QFile::setPermissions(folder, QFile::Permissions(0x7700)); }
};

std::set<std::string> namesIn(const QString& path) {
    QFile file(path);
    zv::ZVDatabase database;
    if (!file.open(QIODevice::ReadOnly))
        return {"(cannot open)"};
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        return {"(unreadable: " + error.text().toStdString() + ")"};
    }
    const std::vector<std::string> names = recordNames(database);
    return {names.begin(), names.end()};
}

QString menuEntry(int cd) {
    return QStringLiteral("ZV%1A").arg(cd, 3, 10, QLatin1Char('0'));
}

struct Road {
    const char* name;
    bool writable;
};

const Road kRoads[] = {{"a folder the user may write", true}, {"a folder the user may not write", false}};

} // namespace

// The window saves its import while zvtool imports another CD: whichever saves first, the file
// reads, every save that succeeded is in it, and one that did not told its user.
TEST(OneWriterWindow, TheWindowAndZvtoolSavingTogether) {
    if (!runsHere())
        return;
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        const CatalogueFolder catalogue(road.writable);
        const QTemporaryDir menus;
        TForm1 form;
        const std::string busy = catalogue.path.toStdString() + " is being saved by another program";
        const std::set<std::string> toolRefusals = {
            "zvtool: import: " + busy + "; nothing saved\n",
            "zvtool: import: " + catalogue.path.toStdString() +
                " was changed by another program while importing; nothing saved\n",
        };
        const std::set<QString> windowRefusals = {
            catalogue.path +
                QStringLiteral(" is being saved by another program.\nRetry once it has finished; "
                               "Cancel keeps the changes here unsaved."),
            catalogue.path + QStringLiteral(" was changed by another program since it was opened. Replace it "
                                            "with the catalogue shown here?"),
        };
        std::set<std::string> saved;
        int windowSaved = 0;
        int toolSaved = 0;
        for (int round = 0; round < kRounds; ++round) {
            const std::string windowTitle = "Window " + std::to_string(round);
            const std::string toolTitle = "Tool " + std::to_string(round);
            const QString windowMenu = writeMenu(menus, {{menuEntry(100 + round), {windowTitle}}},
                                                 QStringLiteral("window%1.exe").arg(round));
            const QString toolMenu = writeMenu(menus, {{menuEntry(200 + round), {toolTitle}}},
                                               QStringLiteral("tool%1.exe").arg(round));
            form.OpenDatabase(catalogue.path);
            form.ImportFromMenu(windowMenu);
            ASSERT_TRUE(form.isModified());

            QProcess tool;
            tool.start(ZV_BIN_DIR "/zvtool", {"import", toolMenu, catalogue.path, "--replace"});
            tool.closeWriteChannel();
            // Now one, now the other comes first.
            std::this_thread::sleep_for(std::chrono::milliseconds(round % 5 * 4));
            MessageBoxRecorder boxes(QMessageBox::Cancel);
            form.Save1Click();
            ASSERT_TRUE(tool.waitForFinished(60000));
            ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
            const std::string toolErr = tool.readAllStandardError().toStdString();

            if (!form.isModified()) {
                EXPECT_TRUE(boxes.boxes().empty());
                saved.insert(windowTitle);
                ++windowSaved;
            } else {
                ASSERT_EQ(boxes.boxes().size(), 1u);
                EXPECT_TRUE(windowRefusals.count(boxes.boxes()[0].text))
                    << boxes.boxes()[0].text.toStdString();
            }
            if (tool.exitCode() == 0) {
                EXPECT_EQ(toolErr, "");
                saved.insert(toolTitle);
                ++toolSaved;
            } else {
                EXPECT_EQ(tool.exitCode(), 2);
                EXPECT_TRUE(toolRefusals.count(toolErr)) << toolErr;
            }
            const std::set<std::string> names = namesIn(catalogue.path);
            EXPECT_TRUE(names.count("Held 199")) << "round " << round << ": " << *names.begin();
            for (const std::string& title : saved)
                EXPECT_TRUE(names.count(title)) << title << " reported saved, missing after round " << round;
        }
        // Never both refused. Both save only in a round the window's save came first (zvtool then
        // waits for its lock), which the scheduler decides; the wait itself is tried in WriterLock's
        // tests.
        EXPECT_GE(windowSaved + toolSaved, kRounds);
        if (!road.writable) {
            EXPECT_EQ(QDir(catalogue.folder).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"zelvador.zdb"});
        }
    }
}

struct RestoreCase {
    const char* name;
    zvtest::InPlaceFaults faults;
    bool putBack;
};

// A step of the window's in-place save fails: its message says whether the old contents were put
// back, or where they are kept; the changes stay unsaved.
TEST(OneWriterWindow, TheWindowTellsWhetherTheOldContentsWerePutBack) {
    if (!runsHere())
        return;
    const RestoreCase cases[] = {
        {"a write fails", {{"write", {1}}}, true},
        {"a write fails, then the write putting it back", {{"write", {1, 2}}}, false},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueFolder catalogue(false);
        const QTemporaryDir menus;
        const QByteArray old = [&] {
            QFile file(catalogue.path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        TForm1 form;
        form.OpenDatabase(catalogue.path);
        form.ImportFromMenu(writeMenu(menus, {{menuEntry(100), {"New"}}}));
        zvtest::failInPlaceSteps(c.faults);
        MessageBoxRecorder boxes;
        form.Save1Click();
        zv::setInPlaceFileMaker({});
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const zv::MessageBoxRequest& box = boxes.boxes()[0];
        EXPECT_EQ(box.caption, QStringLiteral("File Error"));
        EXPECT_TRUE(form.isModified());
        const QString start = QStringLiteral("Unable to write database file\n") + catalogue.path +
                              QStringLiteral("\nInput/output error\n");
        QFile file(catalogue.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (c.putBack) {
            EXPECT_EQ(box.text, start + QStringLiteral("Its old contents were put back."));
            EXPECT_EQ(file.readAll(), old);
            continue;
        }
        const QString backups =
            qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/zelvador/save-backups");
        const QStringList found = QDir(backups).entryList({"*.backup"}, QDir::Files);
        ASSERT_EQ(found.size(), 1);
        const QString backup = backups + u'/' + found[0];
        EXPECT_EQ(box.text, start +
                                QStringLiteral("Its old contents could not be put back (Input/output error); "
                                               "they are kept in ") +
                                backup + u'.');
        QFile kept(backup);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old);
        QFile::remove(backup);
        QFile::remove(backup.chopped(7) + QStringLiteral(".file"));
    }
}
