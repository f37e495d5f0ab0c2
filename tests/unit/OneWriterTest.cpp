// Two writers of one catalogue started together, many times, on both roads of a save (a folder the
// user may write, and one the user may not, where the file is overwritten in place): the file
// always reads, every save that said it succeeded is in it, and a writer that did not save says
// why. Run as the unprivileged user "nobody" when the tests run as root.
#include "MenuTestSupport.h"
#include "unit/LockedFolder.h"

#include "catalogue/Database.h"
#include "platform/Errors.h"
#include "platform/WriterLock.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace zvtest;

constexpr int kRounds = 20;

std::unique_ptr<zv::ZVDatabase> startingCatalogue() {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (int i = 0; i < 200; ++i) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(3);
        record->SetName("Held " + std::to_string(i));
        record->SetDescription(std::string(400, 'h'));
        database->AppendRecord(std::move(record));
    }
    database->AddCdLabel("Zelvador 03");
    return database;
}

// The names in the catalogue at path; "(unreadable: ...)" when it does not read.
std::set<std::string> namesIn(const QString& path, std::string& problem) {
    std::set<std::string> names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = "cannot open";
        return names;
    }
    zv::ZVDatabase database;
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        problem = error.text().toStdString();
        return names;
    }
    for (std::int32_t i = 0; i < database.GetCount(); ++i)
        names.insert(std::string(database.GetItem(i).GetName().value_or("")));
    return names;
}

// A menu executable with one title named name on the CD of that number.
QString menuOf(const LockedFolder& locked, int cd, const QByteArray& name) {
    const QString path = locked.cache + QStringLiteral("/menu%1.exe").arg(cd);
    const QString entry = QStringLiteral("ZV%1A").arg(cd, 3, 10, QLatin1Char('0'));
    EXPECT_TRUE(
        menutest::writeFile(path, menutest::BuildMenuExe({menutest::TitleDataType(
                                      {menutest::MenuEntryNode(entry, menutest::titlesPayload({name}))})})));
    return path;
}

struct Road {
    const char* name;
    zvtest::Road road;
};

const Road kRoads[] = {
    {"a folder the user may write", zvtest::Road::Replacing},
    {"a folder the user may not write (in place)", zvtest::Road::InPlace},
};

TEST(OneWriter, TwoImportsStartedTogetherBothLandOrTheLoserSaysWhy) {
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        const LockedFolder locked(*startingCatalogue(), road.road);
        const std::string path = locked.path.toStdString();
        const std::set<std::string> refusals = {
            "zvtool: import: " + path + " is being saved by another program; nothing saved\n",
            "zvtool: import: " + path + " was changed by another program while importing; nothing saved\n",
        };
        std::set<std::string> saved;
        int bothSaved = 0;
        for (int round = 0; round < kRounds; ++round) {
            const std::string first = "First " + std::to_string(round);
            const std::string second = "Second " + std::to_string(round);
            const QString firstMenu = menuOf(locked, 100 + round, QByteArray::fromStdString(first));
            const QString secondMenu = menuOf(locked, 200 + round, QByteArray::fromStdString(second));
            QProcess a;
            QProcess b;
            startTool(a, locked, {"import", firstMenu, locked.path, "--replace"});
            startTool(b, locked, {"import", secondMenu, locked.path, "--replace"});
            const ToolEnd aEnd = endOf(a);
            const ToolEnd bEnd = endOf(b);
            for (const auto& [end, name] : {std::pair{aEnd, first}, std::pair{bEnd, second}}) {
                if (end.status == 0) {
                    EXPECT_EQ(end.err, "") << name;
                    saved.insert(name);
                } else {
                    EXPECT_EQ(end.status, 2) << name << end.err;
                    EXPECT_TRUE(refusals.count(end.err)) << name << ": " << end.err;
                }
            }
            bothSaved += aEnd.status == 0 && bEnd.status == 0;
            std::string problem;
            const std::set<std::string> names = namesIn(locked.path, problem);
            ASSERT_EQ(problem, "") << "round " << round;
            for (const std::string& name : saved)
                EXPECT_TRUE(names.count(name)) << name << " reported saved, missing after round " << round;
            EXPECT_TRUE(names.count("Held 199")) << "round " << round;
        }
        // The second writer waits for the first: both land nearly always.
        EXPECT_GT(bothSaved, kRounds / 2);
        if (road.road == zvtest::Road::InPlace) {
            EXPECT_EQ(locked.folderFiles(), QStringList{"zelvador.zdb"});
            EXPECT_EQ(locked.cacheFiles().filter(".backup"), QStringList{});
        }
    }
}

// Another program that keeps the lock longer than the wait: the import gives up, saying so, and
// leaves the file as it was.
TEST(OneWriter, AnImportRefusesWhileAnotherProgramKeepsTheLock) {
    const LockedFolder locked(*startingCatalogue());
    const QByteArray before = menutest::readFile(locked.path);
    const zv::WriterLock held = zv::WriterLock::Take(locked.path);
    const QString menu = menuOf(locked, 300, "Late");
    const ToolEnd end = runTool(locked, {"import", menu, locked.path, "--replace"});
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(end.err, "zvtool: import: " + locked.path.toStdString() +
                           " is being saved by another program; nothing saved\n");
    EXPECT_EQ(menutest::readFile(locked.path), before);
}

} // namespace
