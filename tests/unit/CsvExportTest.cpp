#include "format/CsvExport.h"
#include "catalogue/Database.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Row = std::vector<QString>;

// Reads a CSV file with Python's own csv module (strict quoting, UTF-8 that must decode) and
// hands its rows back as JSON.
constexpr const char* kReadCsv = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)";

std::vector<Row> parsedByPython(const QString& path) {
    // The interpreter path is pasted in as a string literal, so the macro must expand to one.
    // json.dumps escapes non-ASCII characters by default, which keeps the child's output
    // independent of its locale.
    QProcess python;
    python.start(QStringLiteral(ZV_PYTHON3), {QStringLiteral("-c"), QString::fromLatin1(kReadCsv), path});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "python3 did not run: " << python.errorString().toStdString();
        return {};
    }
    // A rejected file, for example one with invalid UTF-8, makes Python exit non-zero with nothing
    // printed. The failure is recorded here and the function goes on to return no rows.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<Row> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        Row fields;
        for (const QJsonValue field : row.toArray())
            fields.push_back(field.toString());
        rows.push_back(fields);
    }
    return rows;
}

// An empty optional leaves the field unset in the record, while "" sets it to an empty text; both
// must export as an empty cell.
struct Title {
    std::int32_t cd;
    std::uint8_t category;
    std::optional<std::string> name;
    std::optional<std::string> subject;
    // Zero exports as an empty cell, here and for memory and disc, but a negative number is
    // written as it is: 0 gives "" and -3 gives "-3".
    std::int32_t sizeMb;
    std::optional<std::string> publisher;
    std::optional<std::string> os;
    std::int32_t memory;
    std::int32_t disc;
    std::optional<std::string> description;
    std::optional<std::string> script;
};

std::unique_ptr<zv::ZVDatabase> catalogueOf(const std::vector<Title>& titles) {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (const Title& t : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(t.cd);
        record->SetCategory(t.category);
        record->SetSizeMb(t.sizeMb);
        record->SetMemory(t.memory);
        record->SetDisc(t.disc);
        // Calls the given setter only when there is a text, so the record's own unset state is
        // what the export sees.
        const auto set = [&](const std::optional<std::string>& text,
                             void (zv::ZVData::*setter)(std::string_view)) {
            if (text)
                (record.get()->*setter)(*text);
        };
        set(t.name, &zv::ZVData::SetName);
        set(t.subject, &zv::ZVData::SetSubject);
        set(t.publisher, &zv::ZVData::SetPublisher);
        set(t.os, &zv::ZVData::SetOs);
        set(t.description, &zv::ZVData::SetDescription);
        set(t.script, &zv::ZVData::SetScript);
        database->AppendRecord(std::move(record));
    }
    return database;
}

// The buffer is opened without text mode, so line ends reach the array exactly as the exporter
// wrote them.
QByteArray csvOf(const zv::ZVDatabase& database) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    zv::ExportCsv(database, buffer);
    return bytes;
}

// The titles are deliberately out of export order, which goes by CD number and then by name in
// byte order. By index they come out as 4, 1, 5, 0, 3, 2: the nameless record leads CD 9, and
// "Zork" precedes "abc" because capitals sort first.
const std::vector<Title> kTitles = {
    {10, 2, "Zork, the \"Great\" Underground", "Adventure", 12, "Infocom", "DOS", 640, 2,
     "Line one\r\nLine two\n", "copy a:\\*.* c:\\\r\n"},
    {9, 1,
     "Caf\xe9 \x80 Stra\xdf"
     "e",
     std::nullopt, 0, std::nullopt, std::nullopt, 0, 0,
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Menu: caf\\'e9, cr\\'e8me\\par \"Best\" "
     "\\u8364?5}",
     std::nullopt},
    {100, 3, "Two\nlines", "", 1, "", "", 4, 1, std::nullopt, ""},
    {10, 7, "abc", "Quiz", 0, "Q", "Win", 0, 1, "", std::nullopt},
    {9, 2, std::nullopt, std::nullopt, -3, std::nullopt, std::nullopt, -1, -2, std::nullopt, std::nullopt},
    {10, 0, "Comma,at,end,", "\"", 0, "Me, myself", "OS/2", 0, 1, "Quote \" inside", std::nullopt},
};

// Column positions matter beyond this row: the formula test picks cells by index, with 2 for the
// name and 10 for the script.
const Row kHeader = {"CD", "Category", "Name", "Subject",     "Size (Mb)", "Publisher",
                     "OS", "Memory",   "Disc", "Description", "Script"};

TEST(CsvExport, ASpreadsheetReaderGetsEveryFieldBackInTheExportOrder) {
    const auto database = catalogueOf(kTitles);
    QTemporaryDir folder;
    const QString path = folder.filePath("catalogue.csv");
    {
        // The inner scope closes the file, and so flushes it, before Python opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(csvOf(*database));
    }
    const std::vector<Row> expected = {
        kHeader,
        {"9", "Game", "", "", "-3", "", "", "-1", "-2", "", ""},
        {"9", "Application", QString::fromUtf8("Caf\u00e9 \u20ac Stra\u00dfe"), "", "", "", "", "", "",
         QString::fromUtf8("Menu: caf\u00e9, cr\u00e8me\n\"Best\" \u20ac5"), ""},
        {"10", "Unknown", "Comma,at,end,", "\"", "", "Me, myself", "OS/2", "", "1", "Quote \" inside", ""},
        {"10", "Game", "Zork, the \"Great\" Underground", "Adventure", "12", "Infocom", "DOS", "640", "2",
         "Line one\r\nLine two\n", "copy a:\\*.* c:\\\r\n"},
        {"10", "Unknown", "abc", "Quiz", "", "Q", "Win", "", "1", "", ""},
        {"100", "Various", "Two\nlines", "", "1", "", "", "4", "1", "", ""},
    };
    EXPECT_EQ(parsedByPython(path), expected);
}

TEST(CsvExport, WritesRfc4180BytesInUtf8WithoutAByteOrderMark) {
    const auto database = catalogueOf({kTitles[0], kTitles[1]});
    const QByteArray csv = csvOf(*database);
    // Only fields holding a comma, quote or line break are quoted, with inner quotes doubled. Line
    // breaks inside a field stay as they were, so a lone line feed is not turned into the CRLF
    // that ends a record.
    const QByteArray expected =
        "CD,Category,Name,Subject,Size (Mb),Publisher,OS,Memory,Disc,Description,Script\r\n"
        "9,Application,Caf\xc3\xa9 \xe2\x82\xac Stra\xc3\x9f"
        "e,,,,,,,\"Menu: caf\xc3\xa9, cr\xc3\xa8me\n\"\"Best\"\" \xe2\x82\xac"
        "5\",\r\n"
        "10,Game,\"Zork, the \"\"Great\"\" Underground\",Adventure,12,Infocom,DOS,640,2,"
        "\"Line one\r\nLine two\n\",\"copy a:\\*.* c:\\\r\n\"\r\n";
    EXPECT_EQ(csv, expected);
}

TEST(CsvExport, AnEmptyCatalogueGivesTheHeaderAndTheRecordsKeepTheirOrder) {
    EXPECT_EQ(
        csvOf(zv::ZVDatabase()),
        QByteArray("CD,Category,Name,Subject,Size (Mb),Publisher,OS,Memory,Disc,Description,Script\r\n"));
    const auto database = catalogueOf(kTitles);
    // The result is dropped; the call is made only to see whether sorting for the export disturbs
    // the database.
    csvOf(*database);
    for (std::size_t i = 0; i < kTitles.size(); ++i)
        EXPECT_EQ(database->GetItem(std::int32_t(i)).GetCdNumber(), kTitles[i].cd) << i;
    // Three titles share CD 10, so the number alone would not show that the first had been swapped
    // with another of them.
    EXPECT_EQ(database->GetItem(0).GetName(), kTitles[0].name);
}

// A text that a spreadsheet would take for a formula is written as text; the text export keeps it.
TEST(CsvExport, ATextThatLooksLikeAFormulaGetsALeadingApostrophe) {
    struct Case {
        const char* what;
        std::string name;
        QString shown; // the cell as a CSV reader gets it
    };
    const Case cases[] = {
        {"equals", "=HYPERLINK(\"https://example.com\")", "'=HYPERLINK(\"https://example.com\")"},
        {"plus", "+1+2", "'+1+2"},
        {"minus", "-2+3", "'-2+3"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"tab", "\tx", "'\tx"},
        {"carriage return", "\rx", "'\rx"},
        {"quoted and a formula", "=a,b", "'=a,b"},
        {"not at the start", "a=b", "a=b"},
        {"a blank first", " =1", " =1"},
        {"an apostrophe already", "'=1", "'=1"},
        {"empty", "", ""},
    };
    std::vector<Title> titles;
    // The same text goes into name, subject and description, so one case covers three columns. All
    // share CD 1, leaving the name to decide the order.
    for (const Case& c : cases)
        titles.push_back({1, 1, c.name, c.name, -5, std::nullopt, std::nullopt, 0, 0, c.name, "@echo off"});
    const auto database = catalogueOf(titles);
    QTemporaryDir folder;
    const QString path = folder.filePath("formulas.csv");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(csvOf(*database));
    }
    const std::vector<Row> rows = parsedByPython(path);
    // This must stop the test on a mismatch, since the search below starts one past the first row,
    // which needs a header to exist.
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Rows come in name order; find each case's row by the name the test gave.
        const auto row =
            std::find_if(rows.begin() + 1, rows.end(), [&](const Row& r) { return r[2] == cases[i].shown; });
        ASSERT_NE(row, rows.end()) << cases[i].what;
        EXPECT_EQ((*row)[3], cases[i].shown) << cases[i].what; // subject
        // The text "-2+3" gains an apostrophe, but this cell also starts with a minus and must
        // not.
        EXPECT_EQ((*row)[4], "-5") << cases[i].what;           // a number stays a number
        EXPECT_EQ((*row)[9], cases[i].shown) << cases[i].what; // description
        EXPECT_EQ((*row)[10], "'@echo off") << cases[i].what;  // script
    }
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    database->ExportToFile(buffer);
    EXPECT_TRUE(text.contains("\r\nNAME   = =HYPERLINK(\"https://example.com\")\r\n"));
    // The description starts on its own line after the label and is closed by the end mark, with
    // no apostrophe added.
    EXPECT_TRUE(text.contains("\r\nDESC   =\r\n@SUM(A1)<END>\r\n"));
}

} // namespace
