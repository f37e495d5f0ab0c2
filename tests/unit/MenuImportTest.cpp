#include "HostileMenus.h"
#include "MenuTestSupport.h"

#include "catalogue/Database.h"
#include "menuimport/MenuImport.h"
#include "platform/Errors.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace menutest;
using Log = std::vector<std::string>;

// PassedOver leaves the switch for the return at the end, so a text comes back on each path.
const char* actionName(zv::EntryAction action) {
    switch (action) {
    case zv::EntryAction::Imported:
        return "imported";
    case zv::EntryAction::Replaced:
        return "replaced";
    case zv::EntryAction::PassedOver:
        break;
    }
    return "passed over";
}

// Runs imports and writes down, in order, everything the session told its driver.
class ImportFixture : public ::testing::Test {
protected:
    QString menuFile(const QByteArray& bytes) {
        // Files are numbered in the order of the calls, from menu1.exe on, and logs that quote the
        // file name depend on it.
        const QString path = dir.filePath(QStringLiteral("menu%1.exe").arg(++files));
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    bool import(const QString& path) {
        return session([&](zv::MenuImport& import) { return import.run(path); });
    }

    zv::ImportOutcome importAll(const QStringList& paths) {
        return session([&](zv::MenuImport& import) { return import.run(paths); });
    }

    // The import works on a view of these bytes, so menu has to stay alive until the call returns.
    bool importFromMemory(const QByteArray& menu) {
        return session([&](zv::MenuImport& import) {
            return import.runMenu(zv::ByteView(reinterpret_cast<const std::uint8_t*>(menu.constData()),
                                               std::uint64_t(menu.size())));
        });
    }

    template <typename Run> std::invoke_result_t<Run, zv::MenuImport&> session(Run run) {
        zv::ImportCallbacks callbacks;
        callbacks.showMessage = [this](const QString& text, const QString& caption) {
            log.push_back("message " + caption.toStdString() + ": " + text.toStdString());
        };
        callbacks.askUpdate = [this](const QString& question) {
            log.push_back("ask " + question.toStdString());
            if (atQuestion)
                atQuestion();
            const int answer = answers.empty() ? zv::kAnswerNo : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return answer;
        };
        callbacks.showStatus = [this](const QString& status) {
            log.push_back("status " + status.toStdString());
        };
        callbacks.aboutToChange = [this] { log.push_back("merge"); };
        callbacks.rebuildViews = [this] { log.push_back("rebuild"); };
        callbacks.entryHandled = [this](const QString& name, zv::EntryAction action) {
            log.push_back(name.toStdString() + " " + actionName(action));
            if (callbacksSeeCount)
                callbacksSeeCount();
        };
        callbacks.menuStarted = [this](const QString& menuName) {
            log.push_back("menu " + menuName.toStdString());
        };
        zv::MenuImport import(database, callbacks, limits);
        running = &import;
        try {
            const auto done = run(import);
            changed = import.changedCatalogue();
            return done;
        } catch (...) {
            changed = import.changedCatalogue();
            throw;
        }
    }

    // Only the entry lines and questions of the log, short.
    Log decisions() const {
        Log kept;
        for (const std::string& line : log)
            if (line.rfind("status", 0) != 0 && line != "merge" && line != "rebuild")
                kept.push_back(line.rfind("ask ", 0) == 0 ? "ask" : line);
        return kept;
    }

    // Names come in catalogue order, so that comparisons also show whether the list was sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (std::int32_t i = 0; i < database.GetCount(); ++i)
            all.emplace_back(database.GetItem(i).GetName().value_or(""));
        return all;
    }

    // Goes straight to the parser, so nothing is logged, asked or sorted. For a menu entry to meet
    // these titles, the category must be the one its letter stands for, such as
    // kCategoryApplication for A.
    void hold(std::int32_t cd, std::uint8_t category, const std::string& name) {
        const QByteArray payload =
            PayloadFromLines({QByteArray::fromStdString("NAME:" + name), "DESC:", "<END>"});
        zv::ParseMenuData(database, zv::LinesFromPayload(bytesOf(payload)), cd, category);
    }

    QTemporaryDir dir;
    int files = 0;
    zv::ZVDatabase database;
    std::vector<int> answers;
    Log log;
    bool changed = false;
    zv::ImportLimits limits;
    std::function<void()> callbacksSeeCount;
    const zv::MenuImport* running = nullptr;
    std::function<void()> atQuestion;
};

const Log kFinish = {"status Sorting list...", "merge", "rebuild", "status Ready."};

Log concat(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ImportFixture, IntoAnEmptyCatalogueEveryEntryIsImportedWithoutAQuestion) {
    const QString path = menuFile(BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV035G", ZlibCompress(titlesPayload({"Zeta", "alpha"}))),
        MenuEntryNode("ZV007a", titlesPayload({"Beta"})),
    })}));
    ASSERT_TRUE(import(path));
    // The status line keeps the digits of the entry name, 035, while the label in the catalogue
    // drops the zero.
    EXPECT_EQ(log, concat({"status Importing resources...", "status Zelvador 035", "ZV035G imported",
                           "status Zelvador 007", "ZV007a imported"},
                          kFinish));
    EXPECT_TRUE(changed);
    // Sorted by name across both entries, capitals before small letters: B, Z, a.
    EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Zeta", "alpha"}));
    EXPECT_EQ(database.GetItem(0).GetCategory(), zv::kCategoryVarious); // lower-case letter
    EXPECT_EQ(database.GetItem(0).GetCdNumber(), 7);
    EXPECT_EQ(database.GetItem(1).GetCategory(), zv::kCategoryGame);
    EXPECT_EQ(database.GetCdLabels(), (std::vector<std::string>{"Zelvador 35", "Zelvador 7"}));
}

// The road of the fuzzer and of menus read out of CD images: no file, the same import.
TEST_F(ImportFixture, AMenuInMemoryIsImportedAsItsFileIs) {
    const QByteArray menu = BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV035G", ZlibCompress(titlesPayload({"Zeta", "alpha"}))),
        MenuEntryNode("ZV035G", titlesPayload({"Beta"})),
        MenuEntryNode("ZVx05G", titlesPayload({"Beta"})),
    })});
    const auto fromFile = [&] { return import(menuFile(menu)); };
    const auto fromMemory = [&] { return importFromMemory(menu); };
    std::vector<Log> logs;
    std::vector<std::vector<std::string>> catalogues;
    // std::function gives the two lambdas one type, so that they fit in one list. Each round
    // starts from an empty catalogue: the first entry is imported, the second replaces it after
    // the Yes, and x05 in the third name ends the import with an error.
    for (const auto& run : {std::function<bool()>(fromFile), std::function<bool()>(fromMemory)}) {
        database.DeleteEntries(35, zv::kCategoryGame);
        ASSERT_EQ(database.GetCount(), 0);
        log.clear();
        answers = {zv::kAnswerYes};
        EXPECT_THROW(run(), zv::EConvertError);
        EXPECT_TRUE(changed);
        logs.push_back(log);
        catalogues.push_back(names());
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_EQ(catalogues[1], catalogues[0]);
    EXPECT_EQ(catalogues[0], std::vector<std::string>{"Beta"});
    EXPECT_EQ(logs[0].back(), "status Ready.");
}

TEST_F(ImportFixture, AFileWithoutTitleDataStillSortsRebuildsAndSaysReady) {
    hold(3, zv::kCategoryGame, "b");
    hold(3, zv::kCategoryGame, "a");
    const QString path =
        menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"x"}))}, "zvdata")}));
    ASSERT_TRUE(import(path));
    EXPECT_EQ(log, concat({"status Importing resources..."}, kFinish));
    // Sorting alone does not count as a change: b, a becomes a, b and the flag stays false.
    EXPECT_FALSE(changed);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ImportFixture, ReaderFailuresEndTheImportWithTheirMessageOnly) {
    hold(3, zv::kCategoryGame, "b");
    hold(3, zv::kCategoryGame, "a");
    PeLayout noRsrc;
    noRsrc.resourceSectionName = ".data";
    // A source that cannot be opened fails before the first status line, one without .rsrc after
    // it.
    const struct {
        const char* label;
        QString path;
        Log log;
    } rows[] = {
        {"missing file", dir.filePath("missing.exe"), {"message File Error: Unable to open file"}},
        {"zero bytes", menuFile({}), {"message Map Error: Unable to create memory mapping"}},
        {"no .rsrc section",
         menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"x"}))})}, noRsrc)),
         {"status Importing resources...", "message Error: Unable to retrieve resource section header"}},
    };
    for (const auto& row : rows) {
        log.clear();
        EXPECT_FALSE(import(row.path)) << row.label;
        EXPECT_EQ(log, row.log) << row.label;
        EXPECT_FALSE(changed) << row.label;
        // b still before a shows that a failed import does not even sort.
        EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"})) << row.label;
    }
}

struct AnswerCase {
    const char* label;
    std::vector<int> answers;
    Log decisions;
    std::vector<std::string> names;
};

TEST_F(ImportFixture, TheRememberedAnswerDecidesWhetherToAsk) {
    const QString path = menuFile(BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV001A", titlesPayload({"new 1"})),
        MenuEntryNode("ZV002A", titlesPayload({"new 2"})),
        MenuEntryNode("ZV003A", titlesPayload({"new 3"})),
    })}));
    // CD 3 is not held when a row starts, so its entry is imported without a question. Yes and No
    // count for one entry, the two to-All answers for the rest of the import. In "No then Yes to
    // All" CD 1 keeps old 1, CD 2 is replaced and CD 3 is added, which sorts to new 2, new 3, old
    // 1. Answers 2 and 0 both work as Yes to All here, because that is the cancel of the dialog.
    const AnswerCase rows[] = {
        {"Yes asks again",
         {zv::kAnswerYes, zv::kAnswerYes},
         {"ask", "ZV001A replaced", "ask", "ZV002A replaced", "ZV003A imported"},
         {"new 1", "new 2", "new 3"}},
        {"No asks again",
         {zv::kAnswerNo, zv::kAnswerNo},
         {"ask", "ZV001A passed over", "ask", "ZV002A passed over", "ZV003A imported"},
         {"new 3", "old 1", "old 2"}},
        {"Yes to All replaces the rest without asking",
         {zv::kAnswerYesToAll},
         {"ask", "ZV001A replaced", "ZV002A replaced", "ZV003A imported"},
         {"new 1", "new 2", "new 3"}},
        {"No to All passes over the rest, a new CD is still imported",
         {zv::kAnswerNoToAll},
         {"ask", "ZV001A passed over", "ZV002A passed over", "ZV003A imported"},
         {"new 3", "old 1", "old 2"}},
        {"No then Yes to All",
         {zv::kAnswerNo, zv::kAnswerYesToAll},
         {"ask", "ZV001A passed over", "ask", "ZV002A replaced", "ZV003A imported"},
         {"new 2", "new 3", "old 1"}},
        {"Yes then No to All",
         {zv::kAnswerYes, zv::kAnswerNoToAll},
         {"ask", "ZV001A replaced", "ask", "ZV002A passed over", "ZV003A imported"},
         {"new 1", "new 3", "old 2"}},
        {"Esc gives 2, Yes to All",
         {2},
         {"ask", "ZV001A replaced", "ZV002A replaced", "ZV003A imported"},
         {"new 1", "new 2", "new 3"}},
        {"an answer out of range counts as the dialog's cancel, Yes to All",
         {0},
         {"ask", "ZV001A replaced", "ZV002A replaced", "ZV003A imported"},
         {"new 1", "new 2", "new 3"}},
    };
    for (const auto& row : rows) {
        database.DeleteEntries(1, zv::kCategoryApplication);
        database.DeleteEntries(2, zv::kCategoryApplication);
        // The row before imported CD 3; left in place, it would bring a question that the rows do
        // not expect.
        database.DeleteEntries(3, zv::kCategoryApplication);
        hold(1, zv::kCategoryApplication, "old 1");
        hold(2, zv::kCategoryApplication, "old 2");
        answers = row.answers;
        log.clear();
        ASSERT_TRUE(import(path)) << row.label;
        EXPECT_EQ(decisions(), row.decisions) << row.label;
        EXPECT_EQ(names(), row.names) << row.label;
    }
}

TEST_F(ImportFixture, EachImportStartsWithoutARememberedAnswer) {
    hold(1, zv::kCategoryApplication, "old");
    const QString path =
        menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"new"}))})}));
    // One list serves both imports: if No to All outlived the first, the second would log no
    // question.
    answers = {zv::kAnswerNoToAll, zv::kAnswerNo};
    ASSERT_TRUE(import(path));
    ASSERT_TRUE(import(path));
    EXPECT_EQ(decisions(), (Log{"ask", "ZV001A passed over", "ask", "ZV001A passed over"}));
    EXPECT_FALSE(changed);
}

TEST_F(ImportFixture, TwoEntriesOfOneCdAndCategoryMeetEachOther) {
    // Decoding skips the first two characters, takes the next three as the CD and the sixth as the
    // category, and ignores the rest. So XX005Gextra also means games on CD 5, and the entry
    // imported a moment before counts as held.
    const QString path = menuFile(BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV005G", titlesPayload({"first"})),
        MenuEntryNode("XX005Gextra", titlesPayload({"second"})),
    })}));
    const struct {
        int answer;
        std::vector<std::string> names;
    } rows[] = {{zv::kAnswerYes, {"second"}}, {zv::kAnswerNo, {"first"}}};
    for (const auto& row : rows) {
        database.DeleteEntries(5, zv::kCategoryGame);
        answers = {row.answer};
        log.clear();
        ASSERT_TRUE(import(path));
        EXPECT_EQ(log.at(3),
                  "ask Information from games on Zelvador 5 is already available in the database.\n\n"
                  "Do you want to update the information in the database ?");
        EXPECT_EQ(names(), row.names) << row.answer;
    }
}

TEST_F(ImportFixture, AnUndecodableNameStopsTheImportAfterTheViewsAreRebuilt) {
    // abc and "1 2" are no numbers, and ZV leaves an empty text. ZV012 has a good number but no
    // sixth character for the category, which gives the range error.
    const struct {
        const char* name;
        const char* message;
    } rows[] = {
        {"ZVabcA", "'abc' is not a valid integer value"},
        {"ZV1 2A", "'1 2' is not a valid integer value"},
        {"ZV012", "Range check error"},
        {"ZV", "'' is not a valid integer value"},
    };
    for (const auto& row : rows) {
        database.DeleteEntries(9, zv::kCategoryApplication);
        log.clear();
        const QString path = menuFile(BuildMenuExe({TitleDataType({
            MenuEntryNode("ZV009A", titlesPayload({"kept"})),
            MenuEntryNode(row.name, titlesPayload({"never"})),
            MenuEntryNode("ZV010A", titlesPayload({"not reached"})),
        })}));
        try {
            import(path);
            ADD_FAILURE() << row.name << ": no error";
        } catch (const zv::EConvertError& error) {
            EXPECT_EQ(error.text().toStdString(), row.message) << row.name;
        }
        // The bad name gets no status line, since it fails at decoding, and ZV010A is not reached.
        // The entry before it stays imported.
        EXPECT_EQ(
            log, concat({"status Importing resources...", "status Zelvador 009", "ZV009A imported"}, kFinish))
            << row.name;
        EXPECT_TRUE(changed);
        EXPECT_EQ(names(), std::vector<std::string>{"kept"}) << row.name;
    }
}

TEST_F(ImportFixture, AnEntryThatCannotBeReadNeverCostsTheHeldTitles) {
    hold(1, zv::kCategoryApplication, "held");
    // The last four bytes of a zlib stream are its checksum; without them the stream is
    // incomplete.
    const QByteArray damaged = ZlibCompress(titlesPayload({"new"})).chopped(4);
    const QString path = menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", damaged)})}));
    answers = {zv::kAnswerYes};
    ASSERT_TRUE(import(path));
    // The question comes before the data is read, so even a Yes can end in a failure. Held titles
    // may go only once the new data has been read.
    EXPECT_EQ(decisions(),
              (Log{"ask", "message Error: Unable to decompress resource ZV001A", "ZV001A passed over"}));
    EXPECT_EQ(names(), std::vector<std::string>{"held"});
    EXPECT_FALSE(changed);
}

TEST_F(ImportFixture, DataReadBeforeOrOutsideTheFileIsPassedOverWithoutCostingHeldTitles) {
    hold(1, zv::kCategoryGame, "held");
    const QByteArray payload = titlesPayload({"new"});
    ResourceNode outside = MenuEntryNode("ZV002V", payload);
    // children[0] is the data entry at the language level; the size it claims runs past the end of
    // the file.
    outside.children[0].claimedSize = 0xffffffff;
    PeLayout sharing;
    sharing.shareEqualData = true;
    const QString path = menuFile(BuildMenuExe(
        {TitleDataType({MenuEntryNode("ZV001A", payload), MenuEntryNode("ZV001G", payload), outside})},
        sharing));
    answers = {zv::kAnswerYes};
    ASSERT_TRUE(import(path));
    // The window shows the message of the shared data; data outside the file goes without one.
    EXPECT_EQ(decisions(), (Log{"ZV001A imported", "ask",
                                "message Error: Resource ZV001G shares its data with an earlier entry",
                                "ZV001G passed over", "ZV002V passed over"}));
    // ZV001A adds its title under applications, which leaves the held games of the same CD alone;
    // the question arises at ZV001G.
    EXPECT_EQ(names(), (std::vector<std::string>{"held", "new"}));
}

TEST_F(ImportFixture, MoreTitlesThanTheLimitStopTheImportAfterTheViewsAreRebuilt) {
    limits.titles = 3;
    // The line with hyphens is dropped by the parser and does not count: a, b and c fill the
    // limit, and d would be the fourth.
    const QString path = menuFile(BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV001A", titlesPayload({"a", "---- no title", "b"})),
        MenuEntryNode("ZV002A", ZlibCompress(titlesPayload({"c", "d"}))),
        MenuEntryNode("ZV003A", titlesPayload({"not reached"})),
    })}));
    try {
        import(path);
        ADD_FAILURE() << "no error";
    } catch (const zv::ZVError& error) {
        EXPECT_EQ(error.text().toStdString(),
                  "The menu holds more than 3 titles; the import stopped after them");
    }
    // ZV002A has no imported line because the stop comes in the middle of it, yet its title c
    // stays in the catalogue.
    EXPECT_EQ(log, concat({"status Importing resources...", "status Zelvador 001", "ZV001A imported",
                           "status Zelvador 002"},
                          kFinish));
    EXPECT_TRUE(changed);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
}

// Inflated payloads count against the source's title text: a small file of zlib entries cannot
// make the catalogue hold gigabytes. The stop is as at the title limit.
TEST_F(ImportFixture, MoreTitleTextThanTheLimitStopsTheImportBeforeTheEntryThatWouldPassIt) {
    // 20 payloads of 60000 bytes and a little: the 1 MiB of room holds 17 of them.
    limits.textBytes = 1024 * 1024;
    try {
        import(menuFile(InflatingMenu(20, 60000)));
        ADD_FAILURE() << "no error";
    } catch (const zv::ZVError& error) {
        EXPECT_EQ(error.text().toStdString(),
                  "The menu holds more than 1 MiB of title text; the import stopped before resource ZV006V");
    }
    // 17 x 60000 is 1020000 and fits in 1048576; an 18th payload would make 1080000. Unlike the
    // title limit, this one stops before the entry adds any of its titles.
    EXPECT_EQ(database.GetCount(), 17);
    EXPECT_EQ(decisions().back(), "ZV006G imported");
    EXPECT_EQ(log.back(), "status Ready.");
    // Each source has room of its own.
    answers = {zv::kAnswerYesToAll};
    const QString ten = menuFile(InflatingMenu(10, 60000));
    // Ten payloads take 600000 bytes and two sources 1200000, so a count shared between sources
    // would stop the second. Yes to All has the CDs still held from the first menu replaced
    // instead of passed over.
    EXPECT_EQ(importAll({ten, ten}).read, 2);
}

// Titles that later entries replace go while the import runs, so that a menu replacing one CD
// again and again holds only what it keeps.
TEST_F(ImportFixture, ReplacedTitlesAreDroppedAsTheyAccumulate) {
    std::vector<ResourceNode> entries;
    QList<QByteArray> titles;
    for (int i = 0; i < 1000; ++i)
        titles << "t" + QByteArray::number(i);
    for (int i = 0; i < 30; ++i)
        entries.push_back(MenuEntryNode("ZV001A", ZlibCompress(titlesPayload(titles) + QByteArray(i, '\0'))));
    const QString path = menuFile(BuildMenuExe({TitleDataType(std::move(entries))}));
    answers = {zv::kAnswerYesToAll};
    std::int32_t most = 0;
    callbacksSeeCount = [&] { most = std::max(most, running->stagedTitles()); };
    ASSERT_TRUE(import(path));
    EXPECT_EQ(database.GetCount(), 1000);
    // Without the passes the staged titles would reach 30000.
    EXPECT_LE(most, 2 * 1000 + 4096 + 1000);
}

// The catalogue keeps its records where they are until the import ends, whatever the questions
// and the passes that drop replaced titles do meanwhile; then it changes in one step.
TEST_F(ImportFixture, TheCatalogueStaysAsItWasUntilTheImportEnds) {
    hold(1, zv::kCategoryApplication, "old1");
    hold(50, zv::kCategoryApplication, "old50");
    QList<QByteArray> many;
    for (int i = 0; i < 700; ++i)
        many << QByteArray::number(i);
    std::vector<ResourceNode> entries;
    for (int cd = 2; cd <= 9; ++cd) {
        QList<QByteArray> names;
        for (const QByteArray& i : many)
            names << "cd" + QByteArray::number(cd) + "-" + i;
        entries.push_back(
            MenuEntryNode(QStringLiteral("ZV%1A").arg(cd, 3, 10, QLatin1Char('0')), titlesPayload(names)));
    }
    entries.push_back(MenuEntryNode("ZV001A", titlesPayload({"new1"})));
    entries.push_back(MenuEntryNode("ZV050A", titlesPayload({"new50"})));
    const QString path = menuFile(BuildMenuExe({TitleDataType(std::move(entries))}));
    answers = {zv::kAnswerYes, zv::kAnswerYes};
    std::vector<std::vector<std::string>> atQuestions;
    atQuestion = [&] { atQuestions.push_back(names()); };
    ASSERT_TRUE(import(path));
    ASSERT_EQ(atQuestions.size(), 2U);
    for (const auto& seen : atQuestions)
        EXPECT_EQ(seen, (std::vector<std::string>{"old1", "old50"}));
    EXPECT_EQ(database.GetCount(), 8 * 700 + 2);
    const std::vector<std::string> after = names();
    EXPECT_EQ(std::count(after.begin(), after.end(), "old1"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "old50"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "new1"), 1);
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
}

TEST_F(ImportFixture, AnImportEndedEarlyLeavesTheCatalogueAndWhatWasStagedUpToThen) {
    hold(1, zv::kCategoryApplication, "old1");
    hold(2, zv::kCategoryApplication, "old2");
    const QString path = menuFile(BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV001A", titlesPayload({"new1"})),
        MenuEntryNode("ZV003A", titlesPayload({"c3"})),
        MenuEntryNode("ZV002A", titlesPayload({"new2"})),
    })}));
    answers = {zv::kAnswerYes};
    struct Cancelled {};
    int handled = 0;
    std::vector<std::string> whileRunning;
    callbacksSeeCount = [&] {
        whileRunning = names();
        if (++handled == 2)
            throw Cancelled{};
    };
    EXPECT_THROW(import(path), Cancelled);
    EXPECT_EQ(whileRunning, (std::vector<std::string>{"old1", "old2"}));
    // Sorted, CD 1 replaced, CD 3 added, CD 2 as it was.
    EXPECT_EQ(names(), (std::vector<std::string>{"c3", "new1", "old2"}));
    EXPECT_EQ(log.back(), "status Ready.");
    EXPECT_EQ(std::count(log.begin(), log.end(), "rebuild"), 1);
}

TEST_F(ImportFixture, AnImportedEntryChangesTheCatalogueEvenWithoutTitles) {
    // Data of size 0 is an empty payload, not a failure, so the entry is handled as imported.
    const QString path = menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", {})})}));
    ASSERT_TRUE(import(path));
    EXPECT_TRUE(changed);
    EXPECT_EQ(database.GetCount(), 0);
}

TEST_F(ImportFixture, SeveralSourcesAreOneImportWithOneQuestionRoundAndOneFinish) {
    hold(1, zv::kCategoryApplication, "old 1");
    const QString first =
        menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"new 1"}))})}));
    const QString second = menuFile(BuildMenuExe({TitleDataType({
        MenuEntryNode("ZV001A", titlesPayload({"newer 1"})),
        MenuEntryNode("ZV002G", titlesPayload({"new 2"})),
    })}));
    const QString missing = dir.filePath("missing.exe");
    // One Yes to All covers the whole list: CD 1 is replaced again from the third source without a
    // second question.
    answers = {zv::kAnswerYesToAll};
    const zv::ImportOutcome outcome = importAll({first, missing, second});
    EXPECT_EQ(outcome.read, 2);
    EXPECT_EQ(outcome.unreadable, QStringList{missing});
    // With several sources the status line names the file. The unreadable one in the middle costs
    // a message but does not stop the next.
    EXPECT_EQ(log, concat({"status Importing resources from menu1.exe...",
                           "ask " + zv::UpdateQuestion(1, 1).toStdString(), "status Zelvador 001",
                           "ZV001A replaced", "message File Error: Unable to open file",
                           "status Importing resources from menu2.exe...", "status Zelvador 001",
                           "ZV001A replaced", "status Zelvador 002", "ZV002G imported"},
                          kFinish));
    EXPECT_EQ(names(), (std::vector<std::string>{"new 2", "newer 1"}));
}

TEST_F(ImportFixture, AStopInOneSourceEndsTheWholeImportAndNoSourceReadChangesNothing) {
    const QString good =
        menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", titlesPayload({"one"}))})}));
    const QString bad =
        menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZVx02A", titlesPayload({"two"}))})}));
    const QString never =
        menuFile(BuildMenuExe({TitleDataType({MenuEntryNode("ZV003A", titlesPayload({"three"}))})}));
    // x02 is no number, so the second source throws. The third adds nothing, the title of the
    // first stays, and the views are rebuilt once for the whole list.
    EXPECT_THROW(importAll({good, bad, never}), zv::EConvertError);
    EXPECT_EQ(names(), std::vector<std::string>{"one"});
    EXPECT_EQ(std::count(log.begin(), log.end(), "rebuild"), 1);
    EXPECT_EQ(log.back(), "status Ready.");

    log.clear();
    // Neither path can be read, so there is no sorting, no rebuild and no Ready line, and nothing
    // is thrown.
    const zv::ImportOutcome outcome = importAll({dir.filePath("a.exe"), menuFile({})});
    EXPECT_EQ(outcome.read, 0);
    EXPECT_EQ(outcome.unreadable.size(), 2);
    EXPECT_EQ(log, (Log{"message File Error: Unable to open file",
                        "message Map Error: Unable to create memory mapping"}));
}

TEST(UpdateQuestion, NamesTheCategoryAndTheCdWithoutLeadingZero) {
    // Categories 1, 2 and 3 read as applications, games and various; 0 falls back to applications.
    const struct {
        std::int32_t cd;
        std::uint8_t category;
        const char* text;
    } rows[] = {
        {35, 2,
         "Information from games on Zelvador 35 is already available in the database.\n\n"
         "Do you want to update the information in the database ?"},
        {7, 3,
         "Information from various on Zelvador 7 is already available in the database.\n\n"
         "Do you want to update the information in the database ?"},
        {100, 1,
         "Information from applications on Zelvador 100 is already available in the database.\n\n"
         "Do you want to update the information in the database ?"},
        {1, 0,
         "Information from applications on Zelvador 1 is already available in the database.\n\n"
         "Do you want to update the information in the database ?"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(zv::UpdateQuestion(row.cd, row.category).toStdString(), row.text) << row.cd;
}

} // namespace
