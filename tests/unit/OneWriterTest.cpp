// Two writers of one catalogue started together, many times, on both roads of a save (a folder the
// user may write, and one the user may not, where the file is overwritten in place): the file
// always reads, every save that said it succeeded is in it, and a writer that did not save says
// why. Run as the unprivileged user "nobody" when the tests run as root.
#include "MenuTestSupport.h"
#include "unit/LockedFolder.h"

#include "catalogue/Database.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/WriterLock.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// What another program, which takes no lock, does to the file while a save writes.
struct Meanwhile {
    const char* name;
    zvtest::Road road;
    void (*change)(const QString& path);
};

void renameOver(const QString& path) {
    const QString other = path + ".other";
    menutest::writeFile(other, "their catalogue");
    std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData());
}

// The same size, and the modification time put back as cp -p leaves it.
void rewriteWithTimeSetBack(const QString& path) {
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    QByteArray bytes = menutest::readFile(path);
    bytes[bytes.size() - 1] = 'x';
    menutest::writeFile(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

void cutShort(const QString& path) {
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 100), 0);
}

void removeFile(const QString& path) {
    QFile::remove(path);
}

// The commit looks at the file again: whatever the other program left is left as it is.
TEST(OneWriter, ASaveDoesNotCommitOverAFileChangedWhileItWrote) {
    const Meanwhile changes[] = {
        {"renamed over", zvtest::Road::Replacing, renameOver},
        {"rewritten with its time set back", zvtest::Road::Replacing, rewriteWithTimeSetBack},
        {"removed", zvtest::Road::Replacing, removeFile},
        {"rewritten in place with its time set back", zvtest::Road::InPlace, rewriteWithTimeSetBack},
        {"cut short in place", zvtest::Road::InPlace, cutShort},
    };
    for (const Meanwhile& change : changes) {
        SCOPED_TRACE(change.name);
        const LockedFolder locked(*startingCatalogue(), change.road);
        const ChildResult child = runWithCache(locked, [&] {
            try {
                zv::writeFileAtomically(locked.path, [&](QIODevice& device) {
                    change.change(locked.path);
                    device.write("our catalogue");
                });
            } catch (const zv::DestinationChanged& refused) {
                return "refused: " + refused.text().toStdString() +
                       "; left: " + menutest::readFile(locked.path).right(15).toStdString();
            } catch (const zv::ZVError& error) {
                return "failed: " + error.text().toStdString();
            }
            return std::string("committed");
        });
        EXPECT_EQ(child.exitStatus, 0);
        const QByteArray left = menutest::readFile(locked.path);
        EXPECT_EQ(child.output,
                  "refused: another program changed it meanwhile; left: " + left.right(15).toStdString());
        EXPECT_FALSE(left.contains("our catalogue"));
        EXPECT_EQ(locked.folderFiles(),
                  QFile::exists(locked.path) ? QStringList{"zelvador.zdb"} : QStringList{});
        EXPECT_EQ(locked.cacheFiles(), QStringList{});
    }
}

} // namespace
