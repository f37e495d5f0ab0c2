#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "format/CsvExport.h"
#include "unit/support/Files.h"
#include "unit/support/Zvtool.h"
#include "zelvador/Version.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using zvtest::ToolRun;
using zvtest::zvtool;

QString fixture(const char* name) {
    return QStringLiteral(ZV_FIXTURES_DIR "/") + name;
}

// A small catalogue with windows-1252 names, saved where the tests can reach it.
class ZvtoolCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("sample.zdb");
        struct Row {
            std::int32_t cd;
            std::uint8_t category;
            const char* name;
            const char* description;
        };
        const Row rows[] = {{10, 2, "Zork", "a DEMO\n"},
                            {9, 1, "Caf\xe9 Paint", nullptr},
                            {100, 3, "abc", "demons"},
                            {10, 7, "Mystery", "caf\xc9"},
                            {9, 2, "\xc9toile", "what?"}};
        zv::ZVDatabase database;
        for (const Row& row : rows) {
            auto record = std::make_unique<zv::ZVData>();
            record->SetCdNumber(row.cd);
            record->SetCategory(row.category);
            record->SetName(row.name);
            if (row.description)
                record->SetDescription(row.description);
            // One title with every field, which only the JSON and TSV show.
            if (database.GetCount() == 0) {
                record->SetSubject("Adventure");
                record->SetSizeMb(12);
                record->SetPublisher("Deep \"Caves\"");
                record->SetOs("DOS");
                record->SetMemory(640);
                record->SetDisc(2);
            }
            const std::string label = record->CdLabel();
            database.AppendRecord(std::move(record));
            database.AddCdLabel(label);
        }
        zv::saveCatalogueFile(database, path);
    }

    // Owns the folder on disk and removes it with the fixture, together with all the files a test
    // put there.
    QTemporaryDir folder;
    QString path;
};

// Launchers may start a program through the dynamic loader; zvtool is one plain process that
// never starts itself again, so it runs the same that way.
TEST_F(ZvtoolCatalogue, RunsTheSameStartedThroughTheDynamicLoader) {
    const QString loader = QStringLiteral("/lib64/ld-linux-x86-64.so.2");
    // The loader's path belongs to 64-bit x86 Linux with glibc; elsewhere the test is skipped, not
    // failed.
    if (!QFileInfo::exists(loader))
        GTEST_SKIP() << "no " << loader.toStdString() << " here";
    QProcess process;
    process.start(loader, {QStringLiteral(ZV_BIN_DIR "/zvtool"), QStringLiteral("info"), path});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The direct run is the reference: the output through the loader must equal it, whatever info
    // prints.
    const ToolRun direct = zvtool({"info", path});
    ASSERT_EQ(direct.status, 0);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), direct.out);
}

TEST_F(ZvtoolCatalogue, InfoListAndSearch) {
    struct Row {
        const char* what;
        QStringList args;
        int status;
        std::string out;
        std::string err;
    };
    // The catalogue holds windows-1252 bytes while arguments and output are Unicode, so the rows
    // with accents test the conversion both ways. Filters combine by narrowing: "demo" in the
    // description leaves Zork and abc, and category game then leaves Zork alone. Repeated
    // categories widen instead: game and unknown together give three titles. A list without hits
    // is an empty success, but a search without hits is status 1 with a message, and that message
    // is spelt differently for names and for descriptions. The letter U+0142 has no windows-1252
    // byte; taken as '?', it would find "what?".
    const Row rows[] = {
        {"info",
         {"info", path},
         0,
         "version: 2\nrecords: 5\nlabels: 3\nZelvador 09\nZelvador 10\nZelvador 100\n",
         ""},
        {"list everything in record order",
         {"list", path},
         0,
         "Zelvador 10\tGame\tZork\nZelvador 09\tApplication\tCaf\u00e9 Paint\nZelvador 100\tVarious\tabc\n"
         "Zelvador 10\tUnknown\tMystery\nZelvador 09\tGame\t\u00c9toile\n",
         ""},
        {"list one CD",
         {"list", path, "--cd", "9"},
         0,
         "Zelvador 09\tApplication\tCaf\u00e9 Paint\nZelvador 09\tGame\t\u00c9toile\n",
         ""},
        {"list CD 0 is all, categories add up",
         {"list", path, "--cd=0", "--category", "game", "--category", "unknown"},
         0,
         "Zelvador 10\tGame\tZork\nZelvador 10\tUnknown\tMystery\nZelvador 09\tGame\t\u00c9toile\n",
         ""},
        {"list a CD without titles", {"list", path, "--cd", "12"}, 0, "", ""},
        {"list by name: which CD, as the name search finds it",
         {"list", path, "--name", "CAF\u00c9"},
         0,
         "Zelvador 09\tApplication\tCaf\u00e9 Paint\n",
         ""},
        {"list by description, in record order",
         {"list", path, "--description=Demo"},
         0,
         "Zelvador 10\tGame\tZork\nZelvador 100\tVarious\tabc\n",
         ""},
        {"list: every option narrows",
         {"list", path, "--description", "demo", "--category", "game", "--name", "o"},
         0,
         "Zelvador 10\tGame\tZork\n",
         ""},
        {"list by name and description at once",
         {"list", path, "--name", "\u00e9", "--description", "what"},
         0,
         "Zelvador 09\tGame\t\u00c9toile\n",
         ""},
        {"list by a name nothing holds", {"list", path, "--name", "demo"}, 0, "", ""},
        {"list by a letter the code page lacks", {"list", path, "--name", "\u0142"}, 0, "", ""},
        {"search a name, accented capital finds small letter",
         {"search", path, "--name", "CAF\u00c9"},
         0,
         "Caf\u00e9 Paint\n",
         ""},
        {"search descriptions in record order",
         {"search", path, "--description", "Demo"},
         0,
         "Zork\nabc\n",
         ""},
        {"search a name without hits",
         {"search", path, "--name", "demo"},
         1,
         "",
         "Search string not found.\n"},
        {"search descriptions without hits",
         {"search", path, "--description", "zork"},
         1,
         "",
         "Searchstring not found.\n"},
        {"empty search text", {"search", path, "--name", ""}, 1, "", "Search string not found.\n"},
        {"a letter the code page lacks is not taken for '?'",
         {"search", path, "--description", "\u0142"},
         1,
         "",
         "Searchstring not found.\n"},
        {"a decomposed accent finds the composed letter",
         {"search", path, "--name", "cafe\u0301"},
         0,
         "Caf\u00e9 Paint\n",
         ""},
    };
    // EXPECT and not ASSERT, so that one failing row does not hide the rows after it.
    for (const Row& row : rows) {
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, row.status) << row.what;
        EXPECT_EQ(run.out, row.out) << row.what;
        EXPECT_EQ(run.err, row.err) << row.what;
    }
}

// What a script reads: each document read back by Python's json module, compared as its compact
// form; the same fields in the same order for list and search, texts decoded, absent ones null.
TEST_F(ZvtoolCatalogue, JsonOfInfoListAndSearch) {
    const std::string zork =
        R"({"cd":10,"category":2,"category_name":"game","name":"Zork","subject":"Adventure","size_mb":12,)"
        R"("publisher":"Deep \"Caves\"","os":"DOS","memory":640,"disc":2})";
    const auto bare = [](int cd, int category, const char* word, const char* name) {
        return R"({"cd":)" + std::to_string(cd) + R"(,"category":)" + std::to_string(category) +
               R"(,"category_name":")" + word + R"(","name":")" + name +
               R"(","subject":null,"size_mb":0,"publisher":null,"os":null,"memory":0,"disc":1})";
    };
    const std::string cafe = bare(9, 1, "application", "Caf\\u00e9 Paint");
    const std::string abc = bare(100, 3, "various", "abc");
    const std::string mystery = bare(10, 7, "unknown", "Mystery");
    const std::string etoile = bare(9, 2, "game", "\\u00c9toile");
    struct Row {
        const char* what;
        QStringList args;
        int status;
        std::string json;
        std::string err;
    };
    const Row rows[] = {
        {"info",
         {"info", "--format", "json", path},
         0,
         R"({"version":2,"records":5,"labels":["Zelvador 09","Zelvador 10","Zelvador 100"]})",
         ""},
        {"list: every title in record order",
         {"list", path, "--format=json"},
         0,
         "[" + zork + "," + cafe + "," + abc + "," + mystery + "," + etoile + "]",
         ""},
        {"list narrowed by its options",
         {"list", path, "--format", "JSON", "--cd", "9"},
         0,
         "[" + cafe + "," + etoile + "]",
         ""},
        {"list of no title", {"list", path, "--cd", "12", "--format", "json"}, 0, "[]", ""},
        {"the last --format counts",
         {"list", path, "--format", "tsv", "--format", "json", "--cd", "100"},
         0,
         "[" + abc + "]",
         ""},
        {"search names",
         {"search", path, "--name", "CAF\u00c9", "--format", "json"},
         0,
         "[" + cafe + "]",
         ""},
        {"search descriptions",
         {"search", path, "--format", "json", "--description", "demo"},
         0,
         "[" + zork + "," + abc + "]",
         ""},
        {"search without hits: an empty array, status and message as without",
         {"search", path, "--name", "demo", "--format", "json"},
         1,
         "[]",
         "Search string not found.\n"},
    };
    for (const Row& row : rows) {
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, row.status) << row.what;
        EXPECT_EQ(zvtest::readBackJson(run.out), row.json) << row.what << "\n" << run.out;
        EXPECT_EQ(run.err, row.err) << row.what;
        EXPECT_EQ(run.out.back(), '\n') << row.what;
    }
}

TEST_F(ZvtoolCatalogue, TsvOfListHasAHeaderRowAndTheCdAsItsNumber) {
    const ToolRun run = zvtool({"list", path, "--format", "tsv", "--category", "game"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "cd\tcategory\tcategory_name\tname\tsubject\tsize_mb\tpublisher\tos\tmemory\tdisc\n"
                       "10\t2\tgame\tZork\tAdventure\t12\tDeep \"Caves\"\tDOS\t640\t2\n"
                       "9\t2\tgame\t\u00c9toile\t\t0\t\t\t0\t1\n");
    EXPECT_EQ(zvtool({"list", path, "--format", "tsv", "--cd", "12"}).out,
              "cd\tcategory\tcategory_name\tname\tsubject\tsize_mb\tpublisher\tos\tmemory\tdisc\n");
}

// A catalogue of titles (CD, category, name) saved at path.
void saveTitles(const QString& path,
                const std::vector<std::tuple<std::int32_t, std::uint8_t, std::string>>& titles) {
    zv::ZVDatabase database;
    for (const auto& [cd, category, name] : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(cd);
        record->SetCategory(category);
        record->SetName(name);
        database.AppendRecord(std::move(record));
    }
    zv::saveCatalogueFile(database, path);
}

// The collection at a glance; the JSON read back by Python's json module.
TEST_F(ZvtoolCatalogue, CdsAndDuplicatesAsLinesAndAsJson) {
    const QString empty = folder.filePath("empty.zdb");
    saveTitles(empty, {});
    const QString twice = folder.filePath("twice.zdb");
    saveTitles(twice, {{12, 1, "Disk Doctor"},
                       {3, 2, "DISK DOCTOR"},
                       {1, 1, "Caf\xe9"},
                       {5, 1, "tab\tHERE"},
                       {2, 1, "CAF\xc9"},
                       {4, 3, "Tab\there"},
                       {5, 1, "Solo"},
                       {5, 2, "solo"},
                       {6, 0, "Single"}});
    struct Row {
        const char* what;
        QStringList args;
        std::string out;
        std::string json;
    };
    const Row rows[] = {
        {"cds: per category, then the gaps",
         {"cds", path},
         "9\t1\t1\t0\t0\t2\n10\t0\t1\t0\t1\t2\n100\t0\t0\t1\t0\t1\n# missing: 11-99\n",
         R"({"cds":[{"cd":9,"application":1,"game":1,"various":0,"other":0,"total":2},)"
         R"({"cd":10,"application":0,"game":1,"various":0,"other":1,"total":2},)"
         R"({"cd":100,"application":0,"game":0,"various":1,"other":0,"total":1}],)"
         R"("missing":[{"first":11,"last":99}]})"},
        {"cds: ranges and single numbers",
         {"cds", twice},
         "1\t1\t0\t0\t0\t1\n2\t1\t0\t0\t0\t1\n3\t0\t1\t0\t0\t1\n4\t0\t0\t1\t0\t1\n5\t2\t1\t0\t0\t3\n"
         "6\t0\t0\t0\t1\t1\n12\t1\t0\t0\t0\t1\n# missing: 7-11\n",
         ""},
        {"cds: nothing held", {"cds", empty}, "# missing: none\n", R"({"cds":[],"missing":[]})"},
        {"duplicates: case ignored as search ignores it, names as first met, in name order",
         {"duplicates", twice},
         "Caf\u00e9\t1,2\nDisk Doctor\t3,12\ntab\\x09HERE\t4,5\n",
         R"([{"name":"Caf\u00e9","cds":[1,2]},{"name":"Disk Doctor","cds":[3,12]},{"name":"tab\tHERE","cds":[4,5]}])"},
        {"duplicates: none", {"duplicates", path}, "", "[]"},
        {"duplicates: nothing held", {"duplicates", empty}, "", "[]"},
    };
    for (const Row& row : rows) {
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, 0) << row.what;
        EXPECT_EQ(run.out, row.out) << row.what;
        EXPECT_EQ(run.err, "") << row.what;
        if (row.json.empty())
            continue;
        const ToolRun json = zvtool(row.args + QStringList{"--format", "json"});
        EXPECT_EQ(json.status, 0) << row.what;
        EXPECT_EQ(zvtest::readBackJson(json.out), row.json) << row.what << "\n" << json.out;
    }
}

// One title is one line: no name can break a line or drive the terminal. C1 controls are found
// on the decoded text (windows-1252 decodes 0x81 and 0x9D as such).
TEST(Zvtool, ControlCharactersOfNamesArePrintedAsEscapes) {
    struct Row {
        const char* what;
        std::string name;
        std::string printed;
    };
    const Row rows[] = {
        {"line feed", "Two\nlines", "Two\\x0Alines"},
        {"tab", "a\tb", "a\\x09b"},
        {"carriage return", "over\rwrite", "over\\x0Dwrite"},
        {"escape sequence", "\x1b]0;title\x07x", "\\x1B]0;title\\x07x"},
        {"delete", "rub\x7fout", "rub\\x7Fout"},
        {"C1 controls", "c1\x81\x9d", "c1\\x81\\x9D"},
        {"letters are letters", "caf\xe9 \x80", "caf\u00e9 \u20ac"},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("controls.zdb");
    zv::ZVDatabase database;
    for (const Row& row : rows) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(1);
        record->SetCategory(1);
        record->SetName(row.name);
        record->SetDescription("findme");
        database.AppendRecord(std::move(record));
    }
    zv::saveCatalogueFile(database, path);

    std::string names;
    std::string list;
    for (const Row& row : rows) {
        names += row.printed + "\n";
        list += "Zelvador 01\tApplication\t" + row.printed + "\n";
    }
    const ToolRun listed = zvtool({"list", path});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, list);
    const ToolRun found = zvtool({"search", path, "--description", "findme"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, names);

    // JSON keeps each name whole, every control character escaped: no raw one reaches the output.
    const ToolRun json = zvtool({"list", path, "--format", "json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(zvtest::readBackJson(json.out, "[t['name'] for t in d]"),
              R"(["Two\nlines","a\tb","over\rwrite","\u001b]0;title\u0007x","rub\u007fout","c1\u0081\u009d",)"
              R"("caf\u00e9 \u20ac"])");
    for (std::size_t i = 0; i < json.out.size(); ++i) {
        const auto c = static_cast<unsigned char>(json.out[i]);
        const bool c1 =
            c == 0xC2 && i + 1 < json.out.size() && static_cast<unsigned char>(json.out[i + 1]) < 0xA0;
        EXPECT_FALSE((c < 0x20 && c != '\n') || c == 0x7F || c1) << "raw control at byte " << i;
    }
}

TEST_F(ZvtoolCatalogue, RefusesBadUsageAndBadFilesWithStatusTwo) {
    const std::string file = path.toStdString();
    const std::string text = fixture("text-file.zdb").toStdString();
    const std::string cut = fixture("truncated-record.zdb").toStdString();
    struct Row {
        const char* what;
        QStringList args;
        std::string err;
    };
    const Row rows[] = {
        {"no catalogue", {"info"}, "zvtool: info: expected CATALOGUE (see zvtool info --help)\n"},
        {"two catalogues",
         {"list", path, path},
         "zvtool: list: expected CATALOGUE (see zvtool list --help)\n"},
        {"unknown option",
         {"list", path, "--all"},
         "zvtool: list: unknown option '--all' (see zvtool list --help)\n"},
        {"option without value",
         {"list", path, "--cd"},
         "zvtool: list: --cd needs a value (see zvtool list --help)\n"},
        {"CD not a number",
         {"list", path, "--cd", "x1"},
         "zvtool: list: --cd: 'x1' is not a valid integer value\n"},
        {"unknown category",
         {"list", path, "--category", "demo"},
         "zvtool: list: unknown category 'demo' (application, game, various or unknown)\n"},
        {"search without a field",
         {"search", path},
         "zvtool: search: give one of --name TEXT or --description TEXT (see zvtool search --help)\n"},
        {"search with both fields",
         {"search", path, "--name", "a", "--description", "b"},
         "zvtool: search: give one of --name TEXT or --description TEXT (see zvtool search --help)\n"},
        {"export without output",
         {"export", path},
         "zvtool: export: expected CATALOGUE OUTPUT (see zvtool export --help)\n"},
        {"a text file",
         {"info", fixture("text-file.zdb")},
         "zvtool: info: " + text + ": File is not a zelvador database file\n"},
        {"a damaged file",
         {"list", fixture("truncated-record.zdb")},
         "zvtool: list: " + cut + ": File is damaged: record 2 ends early at byte 100\n"},
        {"a missing file",
         {"search", path + ".missing", "--name", "a"},
         "zvtool: search: cannot open " + file + ".missing: No such file or directory\n"},
        {"list in an unknown format",
         {"list", path, "--format", "csv"},
         "zvtool: list: unknown format 'csv' (text, tsv or json)\n"},
        {"TSV is for list only",
         {"info", "--format=tsv", path},
         "zvtool: info: unknown format 'tsv' (text or json)\n"},
        {"search with a format but no field",
         {"search", path, "--format", "json"},
         "zvtool: search: give one of --name TEXT or --description TEXT (see zvtool search --help)\n"},
        {"cds of a text file",
         {"cds", fixture("text-file.zdb")},
         "zvtool: cds: " + text + ": File is not a zelvador database file\n"},
        {"duplicates of a damaged file, in JSON",
         {"duplicates", "--format", "json", fixture("truncated-record.zdb")},
         "zvtool: duplicates: " + cut + ": File is damaged: record 2 ends early at byte 100\n"},
        {"cds of a missing file",
         {"cds", path + ".missing"},
         "zvtool: cds: cannot open " + file + ".missing: No such file or directory\n"},
        {"duplicates of two catalogues",
         {"duplicates", path, path},
         "zvtool: duplicates: expected CATALOGUE (see zvtool duplicates --help)\n"},
        {"cds in TSV",
         {"cds", path, "--format", "tsv"},
         "zvtool: cds: unknown format 'tsv' (text or json)\n"},
        {"export in an unknown format",
         {"export", "--format", "xls", path, folder.filePath("out.xls")},
         "zvtool: export: unknown format 'xls' (text or csv)\n"},
        {"export into a missing folder",
         {"export", path, folder.filePath("no/such/out.txt")},
         "zvtool: export: cannot write " + folder.filePath("no/such/out.txt").toStdString() +
             ": No such file or directory\n"},
    };
    for (const Row& row : rows) {
        const ToolRun run = zvtool(row.args);
        EXPECT_EQ(run.status, 2) << row.what;
        EXPECT_EQ(run.out, "") << row.what;
        EXPECT_EQ(run.err, row.err) << row.what;
    }
}

// zvtool with a shell's standard input: the pipe of a shell command before it.
ToolRun zvtoolAfter(const QString& before, const QString& arguments) {
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), before + QStringLiteral(" | \"$0\" ") + arguments,
                 QStringLiteral(ZV_BIN_DIR "/zvtool")});
    shell.closeWriteChannel();
    ToolRun run;
    if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = shell.exitCode();
    run.out = shell.readAllStandardOutput().toStdString();
    run.err = shell.readAllStandardError().toStdString();
    return run;
}

// zvtool with bytes on its standard input through a pipe, or with a file as its standard input.
ToolRun zvtoolReading(const QStringList& args, const QByteArray& input, const QString& inputFile = {}) {
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(QStringLiteral(ZV_BIN_DIR "/zvtool"), args);
    if (inputFile.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::string int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff), char(bits >> 24 & 0xff)};
}

// A catalogue given as a FIFO (with or without a program writing into it), a device, a socket or
// a folder is refused at once, by every command that reads one; nothing opens it to wait.
TEST_F(ZvtoolCatalogue, ACatalogueThatIsNoRegularFileIsRefusedAtOnce) {
    const QString fifo = folder.filePath("fifo.zdb");
    const QString fed = folder.filePath("fed.zdb");
    for (const QString& name : {fifo, fed})
        ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    // The writer waits for a reader that never comes; it is stopped at the end.
    QProcess writer;
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec cat \"$0\" > \"$1\""), path, fed});
    ASSERT_TRUE(writer.waitForStarted());
    const QString socket = folder.filePath("socket.zdb");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socket);
    ASSERT_LT(std::size_t(socketName.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketName.constData(), std::size_t(socketName.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    const QString dir = folder.filePath("folder.zdb");
    ASSERT_TRUE(QDir(folder.path()).mkpath("folder.zdb"));
    const QString output = folder.filePath("out.txt");
    for (const QString& source : {fifo, fed, QStringLiteral("/dev/zero"), socket, dir}) {
        for (const QStringList& args :
             {QStringList{"info", source}, QStringList{"list", source},
              QStringList{"search", source, "--name", "a"}, QStringList{"export", source, output},
              QStringList{"cds", source}, QStringList{"duplicates", source},
              QStringList{"import", path, source}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const ToolRun run = zvtool(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "zvtool: " + args[0].toStdString() + ": " + source.toStdString() +
                                   " is not a regular file\n");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(output));
    ::close(listening);
    writer.kill();
    writer.waitForFinished();
}

// A file whose header claims 2^31-1 titles, then a gigabyte of zeros the disk does not hold: the
// count is held against the size before any record is read.
TEST_F(ZvtoolCatalogue, ASparseFileWithALyingCountIsRefusedAsDamaged) {
    const QString sparse = folder.filePath("sparse.zdb");
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string header = std::string("RW2\0", 4) + int32(INT32_MAX);
    ASSERT_EQ(file.write(header.data(), qint64(header.size())), qint64(header.size()));
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    file.close();
    const ToolRun run = zvtool({"info", sparse});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zvtool: info: " + sparse.toStdString() +
                           ": File is damaged: the header counts 2147483647 titles, but the 1073741816 bytes "
                           "after it hold at most 26188824\n");
}

// Standard input is read when '-' names the catalogue, and only then: a pipe as its bytes come, a
// file given as standard input as any file.
TEST_F(ZvtoolCatalogue, StandardInputIsReadForADash) {
    const QByteArray bytes = zvtest::fileBytes(path);
    const ToolRun fromFile = zvtool({"info", path});
    ASSERT_EQ(fromFile.status, 0);
    for (const QStringList& args : {QStringList{"info", "-"}, QStringList{"list", "-"},
                                    QStringList{"search", "-", "--description", "dem"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QStringList named = args;
        named[1] = path;
        const ToolRun expected = zvtool(named);
        ASSERT_EQ(expected.status, 0);
        for (const ToolRun& run : {zvtoolReading(args, bytes), zvtoolReading(args, {}, path)}) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, expected.out);
        }
    }
    // The descriptions of a pipe are kept from its bytes.
    const QString exported = folder.filePath("from-file.txt");
    const QString piped = folder.filePath("from-pipe.txt");
    ASSERT_EQ(zvtool({"export", path, exported}).status, 0);
    const ToolRun run = zvtoolReading({"export", "-", piped}, bytes);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(zvtest::fileBytes(piped), zvtest::fileBytes(exported));
}

// What standard input may be: a stream is bounded by its count (a million titles) and by what it
// holds; what is no catalogue is refused at its first bytes, however long it would go on.
TEST_F(ZvtoolCatalogue, AStreamThroughADashIsBounded) {
    const std::string header = std::string("RW2\0", 4);
    const std::string record = std::string(4, '\1') + '\2' + std::string(36, '\0');
    struct Row {
        const char* what;
        QString before;
        QString arguments;
        int status;
        std::string err;
    };
    const auto printed = [](const std::string& bytes) {
        QString octal;
        for (const char c : bytes)
            octal += QStringLiteral("\\%1").arg(unsigned(static_cast<unsigned char>(c)), 3, 8, QChar(u'0'));
        return QStringLiteral("printf '") + octal + QStringLiteral("'");
    };
    const Row rows[] = {
        {"an endless stream that is no catalogue", "yes", "info -", 2,
         "zvtool: info: standard input: File is not a zelvador database file\n"},
        {"endless zeros", "cat /dev/zero", "info -", 2,
         "zvtool: info: standard input: File is not a zelvador database file\n"},
        {"nothing", "true", "info -", 2,
         "zvtool: info: standard input: File is not a zelvador database file\n"},
        {"a count of more than a million, then endless records",
         "(" + printed(header + int32(1'000'001)) + "; while :; do " + printed(record) + "; done)", "info -",
         2,
         "zvtool: info: standard input: File too large: the header counts 1000001 titles, more than the "
         "1000000 a stream is read for\n"},
        {"a count of two, then one record", printed(header + int32(2) + record), "info -", 2,
         "zvtool: info: standard input: File is damaged: record 2 ends early at byte 49\n"},
        {"a million titles, then more bytes than they take",
         "(" + printed(header + int32(1'000'000)) + "; cat /dev/zero)", "info -", 0, ""},
        {"a pipe by another name", "yes", "info /dev/stdin", 2,
         "zvtool: info: /dev/stdin is not a regular file\n"},
        {"a catalogue to save", "true", "import menu.exe -", 2,
         "zvtool: import: CATALOGUE cannot be standard input, as it is saved; name a file (./- for a file "
         "named -)\n"},
        // entries reads menus, never a catalogue: '-' is only a source's name there.
        {"a source of entries", "true", "entries -", 2, "zvtool: entries: -: Unable to open file\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ToolRun run = zvtoolAfter(row.before, row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, row.err);
    }
}

TEST_F(ZvtoolCatalogue, ExportWritesTheWindowsBytesAndNeverTheCatalogue) {
    const QByteArray before = zvtest::fileBytes(path);
    zv::ZVDatabase database;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    database.LoadFromFile(file);
    // Gives the expected export, made in this process from the loaded catalogue: the
    // comma-separated form for true, the text form for false.
    const auto bytesOf = [&](bool csv) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (csv)
            zv::ExportCsv(database, buffer);
        else
            database.ExportToFile(buffer);
        return bytes;
    };
    struct Format {
        QStringList option;
        bool csv;
    };
    // No option means text; the value may follow a space or an equals sign, and its case does not
    // matter.
    const Format formats[] = {
        {{}, false}, {{"--format", "text"}, false}, {{"--format=csv"}, true}, {{"--format", "CSV"}, true}};
    for (const Format& format : formats) {
        SCOPED_TRACE(format.option.join(' ').toStdString());
        const QByteArray expected = bytesOf(format.csv);
        // An output of "-" stands for standard output. That stream must hold the export and
        // nothing else, so no message may be mixed in.
        const ToolRun toStdout = zvtool(QStringList{"export"} + format.option + QStringList{path, "-"});
        EXPECT_EQ(toStdout.status, 0);
        EXPECT_EQ(toStdout.err, "");
        EXPECT_EQ(QByteArray::fromStdString(toStdout.out), expected);

        // Two formats share each name, so the second run of a pair writes over the export of the
        // first. The new bytes must replace the old ones entirely.
        const QString output = folder.filePath(format.csv ? "export.csv" : "export.txt");
        const ToolRun toFile = zvtool(QStringList{"export"} + format.option + QStringList{path, output});
        EXPECT_EQ(toFile.status, 0);
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(zvtest::fileBytes(output), expected);
        EXPECT_EQ(zvtest::fileBytes(path), before);
    }
    // Ties the expected bytes themselves to a known heading, since the loop only shows that the
    // tool and this process agree.
    EXPECT_TRUE(bytesOf(true).startsWith("CD,Category,Name,"));
}

TEST_F(ZvtoolCatalogue, ExportOverTheCatalogueItselfIsRefused) {
    const QByteArray before = zvtest::fileBytes(path);
    const QString symlink = folder.filePath("link.zdb");
    const QString hardLink = folder.filePath("hard.zdb");
    ASSERT_TRUE(QFile::link(path, symlink));
    // A hard link is a second name for the same file, with nothing in its path that leads back to
    // the first. Comparing paths, even with symbolic links resolved, cannot tell that it is the
    // catalogue; the files themselves have to be compared.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData()), 0);
    struct Case {
        const char* what;
        QStringList args;
    };
    const Case cases[] = {
        {"same path", {path, path}},
        {"same path, csv", {"--format", "csv", path, path}},
        {"through a symbolic link", {path, symlink}},
        {"from the link to the file, csv", {"--format=csv", symlink, path}},
        {"through a hard link", {path, hardLink}},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        const ToolRun run = zvtool(QStringList{"export"} + refused.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is the catalogue"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        // Checked after every case, as a refusal that came only after the output had been opened
        // for writing could already have emptied the catalogue.
        EXPECT_EQ(zvtest::fileBytes(path), before);
    }
}

TEST(Zvtool, HelpForTheToolAndEachCommand) {
    const std::pair<QStringList, std::string> rows[] = {
        {{"--help"}, "usage: zvtool COMMAND"},
        {{"info", "--help"}, "usage: zvtool info CATALOGUE"},
        {{"list", "--help"}, "usage: zvtool list CATALOGUE"},
        {{"export", "-h"}, "usage: zvtool export [--format text|csv] CATALOGUE OUTPUT"},
        {{"search", "--help"}, "usage: zvtool search CATALOGUE"},
    };
    for (const auto& [args, start] : rows) {
        const ToolRun run = zvtool(args);
        EXPECT_EQ(run.status, 0) << start;
        // Only the start is compared, which leaves the rest of the help free to change. Output
        // shorter than the expected start gives a shorter string, so it fails the comparison and
        // does not throw.
        EXPECT_EQ(run.out.substr(0, start.size()), start);
    }
}

TEST(Zvtool, VersionIsTheProgramsVersionOnStandardOutput) {
    for (const char* option : {"--version", "-V"}) {
        const ToolRun run = zvtool({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out, "zvtool " ZV_VERSION "\n") << option;
        EXPECT_EQ(run.err, "") << option;
    }
    // Only the tool itself takes it: after a command it is that command's unknown option.
    const ToolRun late = zvtool({"info", "--version"});
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.err, "zvtool: info: unknown option '--version' (see zvtool info --help)\n");
}

} // namespace
