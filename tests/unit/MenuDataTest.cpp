/*
 * Feeds title-data payloads, put together line by line in memory, to the splitter and to the
 * parser that turns lines into catalogue records. The splitting test goes through split; the
 * parser tests go through parsed, which fills a new database on each call, so no case sees the
 * records of another. A record reaches the database when its description block ends, which is why
 * the inputs that expect a record hold a DESC: line and an <END> line. Table rows carry a label or
 * a value that is printed when they fail.
 */
#include "MenuTestSupport.h"

#include "catalogue/Database.h"

#include <gtest/gtest.h>

namespace {

using menutest::PayloadFromLines;

// Copies the lines into strings and checks on the way that the count the range reports agrees with
// the steps its iterators take.
std::vector<std::string> split(const QByteArray& payload) {
    const auto lines = zv::LinesFromPayload(menutest::bytesOf(payload));
    EXPECT_EQ(lines.count(), std::size_t(std::distance(lines.begin(), lines.end())));
    return {lines.begin(), lines.end()};
}

struct SplitCase {
    const char* label;
    QByteArray payload;
    std::vector<std::string> lines;
};

TEST(LinesFromPayload, SplitsLengthPrefixedLinesWithinThePayload) {
    // A line is a signed 16-bit little-endian length followed by that many bytes: ff ff reads as
    // -1, and 32767 is the largest. 09 00 claims nine bytes where three follow, so the splitting
    // ends and keeps what came before. A zero byte shortens the text alone: the five bytes of ab,
    // zero and cd give "ab", and "next" is still found behind all five.
    const SplitCase rows[] = {
        {"empty payload", {}, {}},
        {"two lines and an empty one", PayloadFromLines({"NAME:A", "", "x"}), {"NAME:A", "", "x"}},
        {"a zero byte ends the text", PayloadFromLines({QByteArray("ab\0cd", 5), "next"}), {"ab", "next"}},
        {"negative length ends the splitting",
         PayloadFromLines({"kept"}) + QByteArray("\xff\xff"
                                                 "abc",
                                                 5),
         {"kept"}},
        {"length past the end ends the splitting",
         PayloadFromLines({"kept"}) + QByteArray("\x09\x00"
                                                 "abc",
                                                 5),
         {"kept"}},
        {"a lone last byte is no line", PayloadFromLines({"kept"}) + QByteArray(1, '\x01'), {"kept"}},
        {"a line of the largest length",
         PayloadFromLines({QByteArray(32767, 'q')}),
         {std::string(32767, 'q')}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(split(row.payload), row.lines) << row.label;
}

// Runs both stages, splitting and parsing. CD number and category come from the arguments, not
// from the lines. Callers must keep the returned pointer for as long as they use a record
// reference taken from it.
std::unique_ptr<zv::ZVDatabase> parsed(const std::vector<std::string>& lines, std::int32_t cd = 35,
                                       std::uint8_t category = zv::kCategoryGame) {
    QList<QByteArray> stored;
    for (const std::string& line : lines)
        stored << QByteArray::fromStdString(line);
    const QByteArray payload = PayloadFromLines(stored);
    auto database = std::make_unique<zv::ZVDatabase>();
    zv::ParseMenuData(*database, zv::LinesFromPayload(menutest::bytesOf(payload)), cd, category);
    return database;
}

// A text that no title in these tests uses keeps a record without a name apart from one whose name
// is empty.
std::string nameOf(const zv::ZVData& record) {
    return std::string(record.GetName().value_or("<absent>"));
}

TEST(ParseMenuData, FillsOneRecordFromTheKeyLinesAndBlocks) {
    // Keys are four characters before the colon, so OS takes two blanks and MEM one. CDNR fills
    // the disc, not the CD number, which stays the 35 passed in. Each line of a block is stored
    // with a line feed behind it, hence the \n in the expected script and description.
    const auto database =
        parsed({"NAME:Pinball Deluxe", "TYPE:Arcade", "SIZE:12", "PUBL:Acme", "OS  :Win95", "MEM :8",
                "CDNR:2", "ZVSL:", "run setup", "<END>", "DESC:", "A pinball game.", "<END>"});
    ASSERT_EQ(database->GetCount(), 1);
    const zv::ZVData& record = database->GetItem(0);
    EXPECT_EQ(record.GetCdNumber(), 35);
    EXPECT_EQ(record.GetCategory(), zv::kCategoryGame);
    EXPECT_EQ(record.GetName(), "Pinball Deluxe");
    EXPECT_EQ(record.GetSubject(), "Arcade");
    EXPECT_EQ(record.GetSizeMb(), 12);
    EXPECT_EQ(record.GetPublisher(), "Acme");
    EXPECT_EQ(record.GetDisc(), 2);
    EXPECT_EQ(record.GetScript(), "run setup\n");
    EXPECT_EQ(record.GetDescription(), "A pinball game.\n");
    EXPECT_EQ(database->GetCdLabels(), std::vector<std::string>{"Zelvador 35"});
}

struct FieldCase {
    const char* label;
    std::vector<std::string> lines;
    std::string name;
    std::string subject;
    std::int32_t sizeMb;
    std::string description;
};

TEST(ParseMenuData, ReadsKeysValuesAndBlocksByTheirExactRules) {
    // Numbers are read as blanks, a sign and digits up to the first other character, so 12MB gives
    // 12 and a tab before -7x gives -7; 99999999999 is held at 2147483647, the largest signed
    // 32-bit value. Inside a block just a line that starts with <END> has a meaning, so NAME:B
    // there leaves the name at A.
    const FieldCase rows[] = {
        {"blank after the colon stays", {"NAME: Spaced ", "DESC:", "<END>"}, " Spaced ", "", 0, ""},
        {"OS and MEM without their blanks are no keys",
         {"NAME:A", "OS:Win", "MEM:4", "TYPE:t", "DESC:", "<END>"},
         "A",
         "t",
         0,
         ""},
        {"lower-case key ignored", {"name:lower", "NAME:Upper", "DESC:", "<END>"}, "Upper", "", 0, ""},
        {"key line inside a description is text",
         {"NAME:A", "DESC:", "NAME:B", "<END>"},
         "A",
         "",
         0,
         "NAME:B\n"},
        {"<END> with more characters ends the block",
         {"NAME:A", "DESC:", "one", "<END> of it", "two"},
         "A",
         "",
         0,
         "one\n"},
        {"<end> and a blank before <END> are text",
         {"NAME:A", "DESC:", "<end>", " <END>", "<END>"},
         "A",
         "",
         0,
         "<end>\n <END>\n"},
        {"digits then other characters", {"NAME:A", "SIZE:12MB", "DESC:", "<END>"}, "A", "", 12, ""},
        {"no leading digits gives 0", {"NAME:A", "SIZE:about 5", "DESC:", "<END>"}, "A", "", 0, ""},
        {"white space and sign before the digits",
         {"NAME:A", "SIZE: \t-7x", "DESC:", "<END>"},
         "A",
         "",
         -7,
         ""},
        {"number past 32 bits saturates",
         {"NAME:A", "SIZE:99999999999", "DESC:", "<END>"},
         "A",
         "",
         2147483647,
         ""},
        {"second name counts", {"NAME:First", "NAME:Second", "DESC:", "<END>"}, "Second", "", 0, ""},
        {"colon after the 250th character is not looked for",
         {"NAME:A", std::string(251, 'x') + ":", "DESC:", "<END>"},
         "A",
         "",
         0,
         ""},
        {"empty description block gives an empty text",
         {"NAME:A", "DESC:ignored value", "<END>"},
         "A",
         "",
         0,
         ""},
    };
    for (const auto& row : rows) {
        const auto database = parsed(row.lines);
        ASSERT_EQ(database->GetCount(), 1) << row.label;
        const zv::ZVData& record = database->GetItem(0);
        EXPECT_EQ(nameOf(record), row.name) << row.label;
        EXPECT_EQ(record.GetSubject(), row.subject) << row.label;
        EXPECT_EQ(record.GetSizeMb(), row.sizeMb) << row.label;
        EXPECT_EQ(record.GetDescription(), row.description) << row.label;
    }
}

TEST(ParseMenuData, ARecordEndsWithItsDescriptionBlock) {
    // What stands between two description ends belongs to the later record, so the script after
    // One's <END> is found on Two. The lost script and the third name begin a record that no
    // description block ends, and the count stays 2.
    const auto database =
        parsed({"NAME:One", "DESC:", "first", "<END>", "ZVSL:", "script of two", "<END>", "NAME:Two",
                "DESC:", "<END>", "ZVSL:", "lost script", "<END>", "NAME:Three without description"});
    ASSERT_EQ(database->GetCount(), 2);
    EXPECT_EQ(nameOf(database->GetItem(0)), "One");
    EXPECT_FALSE(database->GetItem(0).GetScript().has_value());
    EXPECT_EQ(nameOf(database->GetItem(1)), "Two");
    EXPECT_EQ(database->GetItem(1).GetScript(), "script of two\n");

    const auto unfinished = parsed({"NAME:Open", "DESC:", "never ended"});
    EXPECT_EQ(unfinished->GetCount(), 0);
    // The CD label comes with a stored record, so a parse that stores none leaves the label list
    // empty as well.
    EXPECT_TRUE(unfinished->GetCdLabels().empty());

    // A script left open swallows the rest, the description lines in it included.
    const auto openScript =
        parsed({"NAME:Kept", "DESC:", "<END>", "NAME:Lost", "ZVSL:", "DESC:", "text", "<END"});
    ASSERT_EQ(openScript->GetCount(), 1);
    EXPECT_EQ(nameOf(openScript->GetItem(0)), "Kept");

    const auto nameless = parsed({"DESC:", "no name", "<END>"});
    ASSERT_EQ(nameless->GetCount(), 1);
    EXPECT_FALSE(nameless->GetItem(0).GetName().has_value());
}

TEST(ParseMenuData, DropsPseudoTitles) {
    // Names are dropped by how they begin, whatever their letter case: four hyphens, Note!,
    // release info, install menu and the spelling intall menu. Several kept rows stop just short
    // of a pattern, such as three hyphens, Note without its mark or Install without menu.
    const struct {
        std::string name;
        bool kept;
    } rows[] = {
        {"----", false},         {"---- Games ----", false}, {"---", true},
        {"Note!", false},        {"NOTE! read me", false},   {"Note", true},
        {"release info", false}, {"RELEASE INFO 2", false},  {"Install menu", false},
        {"INSTALL MENU", false}, {"Intall menu", false},     {"intall MENU x", false},
        {"Install", true},       {"Installer", true},        {"Pinball", true},
    };
    for (const auto& row : rows) {
        const auto database = parsed({"NAME:" + row.name, "DESC:", "<END>"});
        EXPECT_EQ(database->GetCount(), row.kept ? 1 : 0) << row.name;
        EXPECT_EQ(database->GetCdLabels().size(), row.kept ? 1u : 0u) << row.name;
    }
}

TEST(ParseMenuData, AddsLabelsWithoutALeadingZero) {
    const struct {
        std::int32_t cd;
        const char* label;
    } rows[] = {{7, "Zelvador 7"},
                {0, "Zelvador 0"},
                {35, "Zelvador 35"},
                {150, "Zelvador 150"},
                {-3, "Zelvador -3"}};
    for (const auto& row : rows) {
        const auto database = parsed({"NAME:A", "DESC:", "<END>"}, row.cd);
        EXPECT_EQ(database->GetCdLabels(), std::vector<std::string>{row.label}) << row.cd;
    }
    // The label a catalogue file brings for the same CD is a second entry.
    const auto database = parsed({"NAME:A", "DESC:", "<END>"}, 7);
    // CdLabel pads to two digits, so CD 7 gives Zelvador 07, another text than the parser's
    // Zelvador 7. Both stay in the list, and the one added last comes out first, as 0 sorts before
    // 7.
    database->AddCdLabel(database->GetItem(0).CdLabel());
    EXPECT_EQ(database->GetCdLabels(), (std::vector<std::string>{"Zelvador 07", "Zelvador 7"}));
}

TEST(ParseMenuData, ABlockKeepsTheLinesThatFitIn64000Bytes) {
    // 63 lines of 999 bytes and their line feeds take 63000 bytes; 998 more and the zero fit exactly.
    std::vector<std::string> lines = {"NAME:Long", "DESC:"};
    for (int i = 0; i < 63; ++i)
        lines.push_back(std::string(999, char('a' + i % 26)));
    lines.push_back(std::string(998, 'y'));
    lines.push_back("z");     // one byte too many: dropped
    lines.push_back("after"); // fits, but follows a dropped line: dropped too
    lines.push_back("<END>");
    const auto database = parsed(lines);
    ASSERT_EQ(database->GetCount(), 1);
    const std::string description = *database->GetItem(0).GetDescription();
    // 63 x 1000 + 999 gives 63999 characters, and the closing zero, which counts against the
    // limit, makes 64000.
    EXPECT_EQ(description.size() + 1, zv::kBlockTextLimit);
    EXPECT_EQ(description.substr(description.size() - 4), "yyy\n");
}

} // namespace
