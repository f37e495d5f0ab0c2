/*
 * Runs the built zvtool program as a separate process and compares its exit status, standard
 * output and standard error with what info, list, search, export, help and version should give.
 * The fixture saves a five-record catalogue through the catalogue classes before each of its
 * tests, and the tool then reads that file from disk. The tests walk tables of rows and put the
 * row's label or text into the failure message. Over these tables status 0 is success, 1 is a
 * search without hits and 2 is refused usage or an unusable file. Export is compared with bytes
 * that the test makes in its own process.
 */
#include "catalogue/CsvExport.h"
#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "unit/support/Files.h"
#include "unit/support/Zvtool.h"
#include "zelvador/Version.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using zvtest::ToolRun;
using zvtest::zvtool;

QString fixture(const char* name) {
    return QStringLiteral(ZV_FIXTURES_DIR "/") + name;
}

// A small catalogue with windows-1252 names, saved where the tests can reach it.
class ZvtoolCatalogue : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture object, so every test has its own folder and
    // catalogue and may add files beside it. The ASSERT stops the set-up when the temporary folder
    // could not be made, before anything is written to a useless path.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("sample.zdb");
        struct Row {
            std::int32_t cd;
            std::uint8_t category;
            const char* name;
            const char* description;
        };
        // The rows are picked for the searches below. "DEMO" and "demons" both match "Demo"; the
        // name with 0xE9 and the one with 0xC9 differ only in the case of the accented letter;
        // category 7 is one that the tool prints as Unknown; and "what?" holds a real question
        // mark, to catch a letter that was wrongly turned into one.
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
            // A null pointer leaves the description unset, which gives the catalogue a record
            // without one.
            if (row.description)
                record->SetDescription(row.description);
            // The label has to be taken before the record is moved into the database, since the
            // pointer is empty afterwards.
            const std::string label = record->CdLabel();
            database.AppendRecord(std::move(record));
            // Called for each of the five records although CDs 10 and 9 come twice. The info test
            // expects three labels, with CD 9 ahead of CD 10, so neither repeats nor the order of
            // these calls may show in the file.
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

// One title is one line: no name can break a line or drive the terminal. C1 controls are found
// on the decoded text (windows-1252 decodes 0x81 and 0x9D as such).
TEST(Zvtool, ControlCharactersOfNamesArePrintedAsEscapes) {
    struct Row {
        const char* what;
        std::string name;
        std::string printed;
    };
    // Each control character becomes a backslash, an x and two upper-case hex digits: byte 0x0A
    // turns into \x0A. The last row guards the other side: byte 0x80 lies among the C1 values, but
    // windows-1252 decodes it as the euro sign, so a check on the raw bytes would escape it
    // wrongly.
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
        // The same description in every record lets a single search return all the names, in
        // record order.
        record->SetDescription("findme");
        database.AppendRecord(std::move(record));
    }
    zv::saveCatalogueFile(database, path);

    std::string names;
    std::string list;
    // Builds both expected outputs from the same table: list puts the CD and category, parted by
    // tabs, before the name, and search prints the name alone. A raw tab or line feed in a name
    // would therefore add a column or a line.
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
    // The messages are compared whole. Mistakes in the form of the command point to the help of
    // that command, while bad values and bad files name the value or the path. The row with
    // /dev/zero can only end if the tool judges the first bytes and does not read to an end that
    // never comes.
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
        {"a device of endless zeros, refused at its first bytes",
         {"info", "/dev/zero"},
         "zvtool: info: /dev/zero: File is not a zelvador database file\n"},
        {"a damaged file",
         {"list", fixture("truncated-record.zdb")},
         "zvtool: list: " + cut + ": File is damaged: record 2 ends early at byte 100\n"},
        {"a missing file",
         {"search", path + ".missing", "--name", "a"},
         "zvtool: search: cannot open " + file + ".missing: No such file or directory\n"},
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
        // Nothing may reach standard output on a refusal, so a script reading it never takes half
        // a listing for a result. The damaged file shows this: the fault lies in record 2, and no
        // record read before it may be printed.
        EXPECT_EQ(run.out, "") << row.what;
        EXPECT_EQ(run.err, row.err) << row.what;
    }
}

// A pipe is read as its bytes come: an endless stream that is no catalogue is refused at once.
TEST(Zvtool, AnEndlessPipeThatIsNoCatalogueIsRefusedAtOnce) {
    QProcess shell;
    // The program's path is passed as $0 and not pasted into the script, so a path with spaces
    // stays one word. The status of a pipeline is that of its last command, which makes the exit
    // code below zvtool's own. Reading to the end of input would run into the 20-second limit, as
    // yes does not stop by itself.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("yes | \"$0\" info /dev/stdin"),
                 QStringLiteral(ZV_BIN_DIR "/zvtool")});
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_EQ(shell.readAllStandardError().toStdString(),
              "zvtool: info: /dev/stdin: File is not a zelvador database file\n");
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
    const ToolRun run = zvtool({"--version"});
    EXPECT_EQ(run.status, 0);
    // The literals join at compile time, so ZV_VERSION must be a string literal.
    EXPECT_EQ(run.out, "zvtool " ZV_VERSION "\n");
    EXPECT_EQ(run.err, "");
    // Only the tool itself takes it: after a command it is that command's unknown option.
    const ToolRun late = zvtool({"info", "--version"});
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.err, "zvtool: info: unknown option '--version' (see zvtool info --help)\n");
}

} // namespace
