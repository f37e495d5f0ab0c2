#include "HostileMenus.h"
#include "MenuTestSupport.h"
#include "unit/support/Zvtool.h"

#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "menuimport/MenuImport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace menutest;

using zvtest::ToolRun;
using zvtest::zvtool;

const QString kSampleMenu = QStringLiteral(ZV_SOURCE_DIR "/examples/menu95.exe");

class ZvtoolMenu : public ::testing::Test {
protected:
    // Writes bytes under the fixture's folder and returns the full path, so a row can build its
    // menu in place. A failed write is recorded with EXPECT_TRUE, since ASSERT_TRUE cannot be used
    // in a function that returns a value; the path is returned even then.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // GoogleTest builds a new fixture for each test, so tests can reuse names such as new.zdb
    // without meeting each other's files. The folder is removed with the fixture.
    QTemporaryDir dir;
};

// The tab-separated columns start with the name, its number and a digit for the letter after it (A
// 1, G 2, V 3). The stored size, the way of storing and the unpacked size follow: ZV010G takes 349
// bytes and unpacks to 498, while the plain ZV010A has 297 in both places.
TEST_F(ZvtoolMenu, EntriesListsEveryImportableEntry) {
    const ToolRun run = zvtool({"entries", kSampleMenu});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ZV010G\t10\t2\t349\tzlib\t498\t27\n"
                       "ZV010A\t10\t1\t297\tplain\t297\t17\n"
                       "ZV014V\t14\t3\t281\tzlib\t385\t22\n"
                       "ZV015G\t15\t2\t236\tzlib\t289\t17\n");
    EXPECT_TRUE(run.err.empty());
}

// A bad entry does not end the listing. The undecodable ZVx01A gets dashes for number and letter
// but keeps its sizes, and ZV002G after it is still listed; only the status of 2 and the message
// on standard error tell of the failure. A menu without title data is no failure: status 0 and no
// output.
TEST_F(ZvtoolMenu, EntriesReportsBadFilesAndNames) {
    const QByteArray good = titlesPayload({"A"});
    // Renaming the resource section is enough to make the search for .rsrc fail, although the
    // title data is still built into the file.
    PeLayout noRsrc;
    noRsrc.resourceSectionName = ".data";
    const struct {
        const char* label;
        QString path;
        int status;
        std::string out;
        std::string err;
    } rows[] = {
        {"missing file", dir.filePath("missing.exe"), 2, "",
         "zvtool: entries: " + dir.filePath("missing.exe").toStdString() + ": Unable to open file\n"},
        {"no .rsrc section",
         file("nor.exe", BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", good)})}, noRsrc)), 2, "",
         "zvtool: entries: " + dir.filePath("nor.exe").toStdString() +
             ": Unable to retrieve resource section header\n"},
        {"no title data", file("none.exe", BuildMenuExe({})), 0, "", ""},
        {"name that does not decode",
         file("bad.exe",
              BuildMenuExe({TitleDataType({MenuEntryNode("ZVx01A", good), MenuEntryNode("ZV002G", good)})})),
         2, "ZVx01A\t-\t-\t33\tplain\t33\t4\nZV002G\t2\t2\t33\tplain\t33\t4\n",
         "zvtool: entries: " + dir.filePath("bad.exe").toStdString() +
             ": ZVx01A: 'x01' is not a valid integer value\n"},
        {"name outside ASCII, printed as UTF-8",
         file("accent.exe",
              BuildMenuExe({TitleDataType({MenuEntryNode(QString::fromUtf8("ZV003G\u00e9"), good)})})),
         0, "ZV003G\u00e9\t3\t2\t33\tplain\t33\t4\n", ""},
        {"damaged zlib stream",
         file("zlib.exe",
              BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", ZlibCompress(good).chopped(3))})})),
         2, "ZV001A\t1\t1\t-\tzlib\t-\t-\n",
         "zvtool: entries: " + dir.filePath("zlib.exe").toStdString() +
             ": Unable to decompress resource ZV001A\n"},
    };
    // The expectations do not stop the test, so one failing row does not hide the results of the
    // rows after it.
    for (const auto& row : rows) {
        const ToolRun run = zvtool({"entries", row.path});
        EXPECT_EQ(run.status, row.status) << row.label;
        EXPECT_EQ(run.out, row.out) << row.label;
        EXPECT_EQ(run.err, row.err) << row.label;
    }
}

// Entries that cannot be read still get their line; a long name is shown shortened.
TEST_F(ZvtoolMenu, EntriesListsHostileEntriesWithTheirReason) {
    // A long name is shown as its first 64 characters and three dots: the 6 of "ZV001A" and 58 of
    // the filler make 64.
    const std::string longName = "ZV001A" + std::string(58, 'x') + "...";
    // The compressed size can differ between zlib builds, so it is computed here; the unpacked
    // size of 42 does not depend on the compressor and is written out below.
    const std::string stored = std::to_string(ZlibCompress(MinimalTitlesPayload(3)).size());
    const struct {
        const char* label;
        QString path;
        std::string out;
        std::string err;
    } rows[] = {
        {"data outside the file", file("outside.exe", DataOutsideMenu()),
         "ZV001G\t1\t2\t-\t-\t-\t-\nZV001A\t1\t1\t14\tplain\t14\t2\nZV002V\t2\t3\t-\t-\t-\t-\n",
         "zvtool: entries: " + dir.filePath("outside.exe").toStdString() +
             ": ZV001G: its data lies outside the file\n"
             "zvtool: entries: " +
             dir.filePath("outside.exe").toStdString() + ": ZV002V: its data lies outside the file\n"},
        {"one payload under two entries", file("shared.exe", SharedPayloadMenu(2, 3)),
         "ZV001A\t1\t1\t" + stored + "\tzlib\t42\t6\nZV001G\t1\t2\t-\tzlib\t-\t-\n",
         "zvtool: entries: " + dir.filePath("shared.exe").toStdString() +
             ": Resource ZV001G shares its data with an earlier entry\n"},
        {"names of 65535 characters", file("long.exe", LongNamesMenu(2, 65535, true)),
         longName + "\t1\t1\t14\tplain\t14\t2\n" + longName + "\t1\t1\t-\tplain\t-\t-\n",
         "zvtool: entries: " + dir.filePath("long.exe").toStdString() + ": Resource " + longName +
             " shares its data with an earlier entry\n"},
    };
    // Each row mixes a readable entry with unreadable ones, so status 2 must come together with a
    // full listing. Fields that could not be determined hold a dash.
    for (const auto& row : rows) {
        const ToolRun run = zvtool({"entries", row.path});
        EXPECT_EQ(run.status, 2) << row.label;
        EXPECT_EQ(run.out, row.out) << row.label;
        EXPECT_EQ(run.err, row.err) << row.label;
    }
}

// Loads the catalogue through the library and not through zvtool, which makes the count
// independent of the program under test. A file that cannot be opened gives -1, so it is not
// mistaken for an empty catalogue with 0 titles.
std::int32_t titlesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    zv::ZVDatabase database;
    database.LoadFromFile(file);
    return database.GetCount();
}

// Each document read back by Python's json module; what cannot be read is null, the messages and
// the status are those of the lines.
TEST_F(ZvtoolMenu, JsonOfEntries) {
    const QString sample = kSampleMenu;
    const QByteArray good = titlesPayload({"A"});
    const QString bad =
        file("bad.exe",
             BuildMenuExe({TitleDataType({MenuEntryNode("ZVx01A", good), MenuEntryNode("ZV002G", good)})}));
    const QString outside = file("outside.exe", DataOutsideMenu());
    const QString none = file("none.exe", BuildMenuExe({}));
    const auto entry = [](const QString& source, const std::string& rest) {
        return R"({"source":")" + source.toStdString() + R"(","menu":null,)" + rest + "}";
    };
    const std::string sampleEntries =
        entry(sample, R"("name":"ZV010G","cd":10,"category":2,"category_name":"game","stored_size":349,)"
                      R"("compression":"zlib","payload_size":498,"lines":27)") +
        "," +
        entry(sample, R"("name":"ZV010A","cd":10,"category":1,"category_name":"application",)"
                      R"("stored_size":297,"compression":"plain","payload_size":297,"lines":17)") +
        "," +
        entry(sample, R"("name":"ZV014V","cd":14,"category":3,"category_name":"various","stored_size":281,)"
                      R"("compression":"zlib","payload_size":385,"lines":22)") +
        "," +
        entry(sample, R"("name":"ZV015G","cd":15,"category":2,"category_name":"game","stored_size":236,)"
                      R"("compression":"zlib","payload_size":289,"lines":17)");
    const struct {
        const char* label;
        QStringList sources;
        int status;
        std::string json;
    } rows[] = {
        {"every entry of a menu", {sample}, 0, "[" + sampleEntries + "]"},
        {"a name that does not decode",
         {bad},
         2,
         "[" +
             entry(bad, R"("name":"ZVx01A","cd":null,"category":null,"category_name":null,"stored_size":33,)"
                        R"("compression":"plain","payload_size":33,"lines":4)") +
             "," +
             entry(bad, R"("name":"ZV002G","cd":2,"category":2,"category_name":"game","stored_size":33,)"
                        R"("compression":"plain","payload_size":33,"lines":4)") +
             "]"},
        {"data outside the file",
         {outside},
         2,
         "[" +
             entry(outside,
                   R"("name":"ZV001G","cd":1,"category":2,"category_name":"game","stored_size":null,)"
                   R"("compression":null,"payload_size":null,"lines":null)") +
             "," +
             entry(outside, R"("name":"ZV001A","cd":1,"category":1,"category_name":"application",)"
                            R"("stored_size":14,"compression":"plain","payload_size":14,"lines":2)") +
             "," +
             entry(outside, R"("name":"ZV002V","cd":2,"category":3,"category_name":"various",)"
                            R"("stored_size":null,"compression":null,"payload_size":null,"lines":null)") +
             "]"},
        {"no title data", {none}, 0, "[]"},
        {"several sources in one array, one unreadable",
         {none, dir.filePath("missing.exe"), sample},
         2,
         "[" + sampleEntries + "]"},
    };
    for (const auto& row : rows) {
        const ToolRun run = zvtool(QStringList{"entries", "--format", "json"} + row.sources);
        EXPECT_EQ(run.status, row.status) << row.label << run.err;
        EXPECT_EQ(zvtest::readBackJson(run.out), row.json) << row.label << "\n" << run.out;
        EXPECT_EQ(run.err, zvtool(QStringList{"entries"} + row.sources).err) << row.label;
    }
}

TEST_F(ZvtoolMenu, JsonOfTheImportReport) {
    const QString catalogue = dir.filePath("json.zdb");
    const auto report = [&](const char* action) {
        std::string json = "[";
        for (const char* name : {"ZV010G", "ZV010A", "ZV014V", "ZV015G"})
            json += std::string(json.size() > 1 ? "," : "") + R"({"source":")" + kSampleMenu.toStdString() +
                    R"(","menu":null,"name":")" + name + R"(","action":")" + action + R"("})";
        return json + "]";
    };
    const struct {
        const char* label;
        QString source;
        QStringList options;
        int status;
        std::string json;
    } rows[] = {
        {"a new catalogue", kSampleMenu, {}, 0, report("imported")},
        {"titles kept", kSampleMenu, {"--keep"}, 0, report("passed over")},
        {"titles replaced", kSampleMenu, {"--replace"}, 0, report("replaced")},
        {"no source read", dir.filePath("missing.exe"), {"--replace"}, 2, "[]"},
    };
    for (const auto& row : rows) {
        const ToolRun run =
            zvtool(QStringList{"import", "--format=json", row.source, catalogue} + row.options);
        EXPECT_EQ(run.status, row.status) << row.label << run.err;
        EXPECT_EQ(zvtest::readBackJson(run.out), row.json) << row.label << "\n" << run.out;
    }
    EXPECT_EQ(titlesIn(catalogue), 6);
    // Stopped before anything is saved: the document is left unclosed, so that a reader fails too.
    const ToolRun stopped = zvtool({"import", "--format", "json", kSampleMenu, catalogue});
    EXPECT_EQ(stopped.status, 2);
    EXPECT_EQ(zvtest::readBackJson(stopped.out).rfind("not JSON", 0), 0u) << stopped.out;
}

TEST_F(ZvtoolMenu, EntriesRefusesBadUsage) {
    const struct {
        const char* label;
        QStringList args;
        const char* says;
    } rows[] = {
        {"no menu", {"entries"}, "expected MENU|IMAGE|FOLDER..."},
        {"unknown option", {"entries", "--bogus", kSampleMenu}, "unknown option '--bogus'"},
        {"unknown short option", {"entries", "-x", kSampleMenu}, "unknown option '-x'"},
        {"unknown format",
         {"entries", "--format", "tsv", kSampleMenu},
         "unknown format 'tsv' (text or json)"},
    };
    for (const auto& row : rows) {
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, 2) << row.label;
        EXPECT_TRUE(run.out.empty()) << row.label;
        EXPECT_TRUE(run.err.rfind("zvtool: entries: ", 0) == 0) << row.label << ": " << run.err;
        EXPECT_TRUE(run.err.find(row.says) != std::string::npos) << row.label << ": " << run.err;
    }
}

// The four runs build on one another and must stay in this order: the first creates the catalogue,
// and the later ones find the same entries already in it. Only then does the choice between
// asking, --keep and --replace matter.
TEST_F(ZvtoolMenu, ImportCreatesTheCatalogueThenAsksOrFollowsItsOption) {
    const QString catalogue = dir.filePath("new.zdb");
    ToolRun run = zvtool({"import", kSampleMenu, catalogue});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ZV010G\timported\nZV010A\timported\nZV014V\timported\nZV015G\timported\n");
    EXPECT_EQ(titlesIn(catalogue), 6);
    // The bytes are kept to show that the next two runs leave the file exactly as it was; a title
    // count would miss a rewrite with other content.
    const QByteArray saved = readFile(catalogue);

    // The helper closes standard input, so the program has nobody to ask. Without an option it
    // must refuse with status 2 rather than pick an answer.
    run = zvtool({"import", kSampleMenu, catalogue});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zvtool: import: " + catalogue.toStdString() +
                           ": Information from games on Zelvador 10 is already available in the database. "
                           "Standard input is no terminal to ask; use --replace or --keep. Nothing saved.\n");
    EXPECT_EQ(readFile(catalogue), saved);

    run = zvtool({"import", kSampleMenu, catalogue, "--keep"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "ZV010G\tpassed over\nZV010A\tpassed over\nZV014V\tpassed over\nZV015G\tpassed over\n");
    EXPECT_EQ(readFile(catalogue), saved);

    run = zvtool({"import", kSampleMenu, catalogue, "--replace"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ZV010G\treplaced\nZV010A\treplaced\nZV014V\treplaced\nZV015G\treplaced\n");
    // Still 6 titles: adding the sample's entries a second time instead of replacing them would
    // give 12.
    EXPECT_EQ(titlesIn(catalogue), 6);
}

// Another program saves an empty catalogue over the file, the atomic way.
void replaceWhole(const QString& catalogue) {
    const QString replacement = catalogue + QStringLiteral(".other");
    zv::ZVDatabase empty;
    zv::saveCatalogueFile(empty, replacement);
    ASSERT_TRUE(QFile::remove(catalogue));
    ASSERT_TRUE(QFile::rename(replacement, catalogue));
}

// Another program rewrites the file in place with a title renamed, same size, and sets its
// modification time back (cp -p, rsync --inplace -t, touch -r).
void rewriteWithTimePutBack(const QString& catalogue) {
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(catalogue).constData(), &before), 0);
    QByteArray bytes = readFile(catalogue);
    const qsizetype at = bytes.indexOf("Brick Orchard");
    ASSERT_GE(at, 0);
    bytes[at] = 'b';
    ASSERT_TRUE(writeFile(catalogue, bytes));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(catalogue).constData(), times, 0), 0);
}

TEST_F(ZvtoolMenu, ImportSavesNothingOverACatalogueChangedWhileItAsked) {
    const struct {
        const char* label;
        void (*change)(const QString& catalogue);
    } changes[] = {
        {"replaced whole", replaceWhole},
        {"rewritten in place with its time put back", rewriteWithTimePutBack},
    };
    for (const auto& change : changes) {
        const QString catalogue = dir.filePath("held.zdb");
        QFile::remove(catalogue);
        ASSERT_EQ(zvtool({"import", kSampleMenu, catalogue}).status, 0);
        // The question on a terminal (script gives it one) waits while another program saves the
        // file.
        QProcess terminal;
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        terminal.start(QStringLiteral("script"),
                       {"-qec", "'" ZV_BIN_DIR "/zvtool' import '" + kSampleMenu + "' '" + catalogue + "'",
                        "/dev/null"});
        if (!terminal.waitForStarted())
            GTEST_SKIP() << "script (util-linux) is needed to give zvtool a terminal";
        QByteArray said;
        while (!said.contains("[yes / yes to all / no / no to all]") && terminal.waitForReadyRead(10000))
            said += terminal.readAll();
        ASSERT_TRUE(said.contains("[yes / yes to all")) << change.label << said.toStdString();
        change.change(catalogue);
        const QByteArray changed = readFile(catalogue);
        terminal.write("a\n");
        ASSERT_TRUE(terminal.waitForFinished(20000));
        said += terminal.readAll();
        EXPECT_EQ(terminal.exitCode(), 2) << change.label << said.toStdString();
        EXPECT_TRUE(said.contains("was changed by another program while importing; nothing saved"))
            << change.label << said.toStdString();
        EXPECT_EQ(readFile(catalogue), changed) << change.label;
    }
}

// The rows can share the name never.zdb because none of them may create it. In the second row
// ZV001A is reported as imported before ZV01 stops the run: such a line tells what was taken into
// memory, and only the exit status tells whether it was saved. Entries that are merely unreadable
// are passed over with status 0, yet no empty catalogue is made for them.
TEST_F(ZvtoolMenu, AnImportThatFindsNothingOrStopsSavesNothing) {
    const QByteArray good = titlesPayload({"A"});
    const struct {
        const char* label;
        QString menu;
        int status;
        std::string out;
        std::string err;
    } rows[] = {
        {"no title data", file("none.exe", BuildMenuExe({})), 0, "",
         "zvtool: import: " + dir.filePath("none.exe").toStdString() +
             " holds no title data; nothing changed\n"},
        {"name that does not decode",
         file("bad.exe",
              BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", good), MenuEntryNode("ZV01", good)})})),
         2, "ZV001A\timported\n",
         "zvtool: import: " + dir.filePath("bad.exe").toStdString() + ": Range check error; nothing saved\n"},
        {"reader failure", file("empty.exe", {}), 2, "",
         "zvtool: import: " + dir.filePath("empty.exe").toStdString() +
             ": Unable to create memory mapping\n"},
        {"every entry unreadable",
         file("zlib.exe",
              BuildMenuExe({TitleDataType({MenuEntryNode("ZV001A", ZlibCompress(good).chopped(3))})})),
         0, "ZV001A\tpassed over\n",
         "zvtool: import: " + dir.filePath("zlib.exe").toStdString() +
             ": Unable to decompress resource ZV001A\n"
             "zvtool: import: nothing imported; " +
             dir.filePath("never.zdb").toStdString() + " not created\n"},
    };
    for (const auto& row : rows) {
        const QString catalogue = dir.filePath("never.zdb");
        const ToolRun run = zvtool({"import", row.menu, catalogue, "--replace"});
        EXPECT_EQ(run.status, row.status) << row.label;
        EXPECT_EQ(run.out, row.out) << row.label;
        EXPECT_EQ(run.err, row.err) << row.label;
        EXPECT_FALSE(QFile::exists(catalogue)) << row.label;
    }
}

// Passing over an entry does not fail the import: the status is 0 as long as the run completes. In
// the last row three entries use one payload, so the first is imported and the other two each get
// their own message.
TEST_F(ZvtoolMenu, ImportReportsEveryEntryItPassesOver) {
    const std::string longName = "ZV001A" + std::string(58, 'x') + "...";
    const struct {
        const char* label;
        QString menu;
        std::string out;
        std::string err;
    } rows[] = {
        {"data outside the file", file("outside.exe", DataOutsideMenu()),
         "ZV001G\tpassed over\nZV001A\timported\nZV002V\tpassed over\n", ""},
        {"names of 65535 characters over one payload", file("long.exe", LongNamesMenu(3, 65535, true)),
         longName + "\timported\n" + longName + "\tpassed over\n" + longName + "\tpassed over\n",
         "zvtool: import: " + dir.filePath("long.exe").toStdString() + ": Resource " + longName +
             " shares its data with an earlier entry\n"
             "zvtool: import: " +
             dir.filePath("long.exe").toStdString() + ": Resource " + longName +
             " shares its data with an earlier entry\n"},
    };
    for (const auto& row : rows) {
        const QString catalogue = dir.filePath("saved.zdb");
        // The rows share one catalogue name, so the file of the row before must go; otherwise the
        // count of 1 below would not speak for this row's menu alone.
        QFile::remove(catalogue);
        const ToolRun run = zvtool({"import", row.menu, catalogue, "--replace"});
        EXPECT_EQ(run.status, 0) << row.label;
        EXPECT_EQ(run.out, row.out) << row.label;
        EXPECT_EQ(run.err, row.err) << row.label;
        EXPECT_EQ(titlesIn(catalogue), 1) << row.label;
    }
}

// An entry name from the file is printed with its control characters escaped, one entry a line.
TEST_F(ZvtoolMenu, EntryNamesArePrintedWithoutControlCharacters) {
    const QByteArray payload = titlesPayload({"Zork"});
    const QString menu = file("controls.exe", BuildMenuExe({TitleDataType({
                                                  MenuEntryNode(QStringLiteral("ZV010G\x1b[2J\n"), payload),
                                                  MenuEntryNode(QStringLiteral("ZV011A\u0081\t"), payload),
                                              })}));
    const std::string size = std::to_string(payload.size());
    const ToolRun entries = zvtool({"entries", menu});
    EXPECT_EQ(entries.status, 0) << entries.err;
    EXPECT_EQ(entries.out, "ZV010G\\x1B[2J\\x0A\t10\t2\t" + size + "\tplain\t" + size + "\t4\n" +
                               "ZV011A\\x81\\x09\t11\t1\t" + size + "\tplain\t" + size + "\t4\n");
    const ToolRun import = zvtool({"import", menu, dir.filePath("new.zdb"), "--replace"});
    EXPECT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out, "ZV010G\\x1B[2J\\x0A\timported\nZV011A\\x81\\x09\timported\n");
}

// Messages quote names from the file and paths as stdout does: control characters as \xNN, so
// that a name can neither add a line nor drive the terminal.
TEST_F(ZvtoolMenu, MessagesOnStandardErrorShowControlCharactersEscaped) {
    const QByteArray payload = titlesPayload({"Zork"});
    const QString menu =
        file("controls.exe",
             BuildMenuExe({TitleDataType({
                 MenuEntryNode(QStringLiteral("ZV001A\x1b]0;title\x07"), ZlibCompress(payload).chopped(3)),
                 MenuEntryNode(QStringLiteral("ZV\x1b[1A"), payload),
             })}));
    const std::string shownMenu = menu.toStdString();
    const QString missing = dir.filePath(QStringLiteral("no\x1bsuch\nname.exe"));
    const std::string shownMissing = dir.filePath("no\\x1Bsuch\\x0Aname.exe").toStdString();
    const struct {
        const char* label;
        QStringList args;
        int status;
        std::string err;
    } rows[] = {
        {"entries of a menu",
         {"entries", menu},
         2,
         "zvtool: entries: " + shownMenu + ": Unable to decompress resource ZV001A\\x1B]0;title\\x07\n" +
             "zvtool: entries: " + shownMenu + ": ZV\\x1B[1A: '\\x1B[1' is not a valid integer value\n"},
        {"import stopped by a name",
         {"import", menu, dir.filePath("never.zdb"), "--replace"},
         2,
         "zvtool: import: " + shownMenu + ": Unable to decompress resource ZV001A\\x1B]0;title\\x07\n" +
             "zvtool: import: " + shownMenu + ": '\\x1B[1' is not a valid integer value; nothing saved\n"},
        {"a path given",
         {"entries", missing},
         2,
         "zvtool: entries: " + shownMissing + ": Unable to open file\n"},
        {"a path imported",
         {"import", missing, dir.filePath("never.zdb"), "--replace"},
         2,
         "zvtool: import: " + shownMissing + ": Unable to open file\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
    }
}

// A small menu of many full payloads would make a catalogue of gigabytes; the import stops.
TEST_F(ZvtoolMenu, AnImportOfMoreTitlesThanItMayAddSavesNothing) {
    // The entry count is the smallest that goes over the limit. With the limit of 1000000, 218
    // entries hold 996478 titles and still fit, while the 219th brings the sum to 1001049.
    constexpr int kTitlesPerEntry = 4571;
    constexpr int kEntries = int(zv::kImportTitleLimit / kTitlesPerEntry) + 1;
    const QByteArray stored = ZlibCompress(MinimalTitlesPayload(kTitlesPerEntry));
    std::vector<ResourceNode> entries;
    std::string report;
    for (int i = 0; i < kEntries; ++i) {
        const QString name = QStringLiteral("ZV%1A").arg(i + 1, 3, 10, QLatin1Char('0'));
        entries.push_back(MenuEntryNode(name, stored));
        // The last entry is the one that crosses the limit, so the import stops in it and prints
        // no line for it.
        if (i + 1 < kEntries)
            report += name.toStdString() + "\timported\n";
    }
    const QString menu = file("many.exe", BuildMenuExe({TitleDataType(std::move(entries))}));
    const QString catalogue = dir.filePath("never.zdb");
    // A million titles take their time under the sanitizers on a busy machine.
    const ToolRun run =
        zvtool({"import", menu, catalogue, "--replace"}, QProcessEnvironment::systemEnvironment(), 100000);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, report);
    EXPECT_EQ(run.err, "zvtool: import: " + menu.toStdString() +
                           ": The menu holds more than 1000000 titles; the import stopped after "
                           "them; nothing saved\n");
    EXPECT_FALSE(QFile::exists(catalogue));
}

// Status 2 from import means nothing was saved, a report that could not be written included.
TEST_F(ZvtoolMenu, AReportThatCannotBeWrittenSavesNothing) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const QString catalogue = dir.filePath("new.zdb");
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(ZV_BIN_DIR "/zvtool"), {"import", kSampleMenu, catalogue, "--replace"});
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "zvtool: import: cannot write standard output: No space left on device; nothing saved\n");
    EXPECT_FALSE(QFile::exists(catalogue));
}

// Covers the refusals that come from the arguments and the one that comes from the catalogue's
// content; both end with status 2 and the command's prefix.
TEST_F(ZvtoolMenu, ImportRefusesBadUsageAndABrokenCatalogue) {
    const QString broken = file("broken.zdb", "not a catalogue");
    const struct {
        const char* label;
        QStringList args;
        const char* says;
    } rows[] = {
        {"missing catalogue argument", {"import", kSampleMenu}, "expected MENU|IMAGE|FOLDER... CATALOGUE"},
        {"both options",
         {"import", kSampleMenu, dir.filePath("x.zdb"), "--replace", "--keep"},
         "exclude each other"},
        {"unknown option",
         {"import", kSampleMenu, dir.filePath("x.zdb"), "--force"},
         "unknown option '--force'"},
        {"unknown short option", {"import", "-r", kSampleMenu, dir.filePath("x.zdb")}, "unknown option '-r'"},
        {"catalogue of another kind",
         {"import", kSampleMenu, broken, "--replace"},
         "File is not a zelvador database file"},
    };
    for (const auto& row : rows) {
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, 2) << row.label;
        EXPECT_TRUE(run.err.rfind("zvtool: import: ", 0) == 0) << row.label << ": " << run.err;
        EXPECT_TRUE(run.err.find(row.says) != std::string::npos) << row.label << ": " << run.err;
    }
    // Checked after all rows: the file that is no catalogue keeps its bytes even under --replace,
    // and none of the refused runs has created x.zdb.
    EXPECT_EQ(readFile(broken), "not a catalogue");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.zdb")));
}

} // namespace
