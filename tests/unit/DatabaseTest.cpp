/*
 * Checks the in-memory catalogue and its records by building small ones and comparing what they
 * give back. Records come from `title`, and `namesOf` reads a database back as a list of names, so
 * one comparison covers both content and order. Titles and CD labels are held apart: titles keep
 * the order they were appended in until a sort, while labels come back sorted and without
 * duplicates. Marking titles takes them out of HasEntries at once, but they still count in
 * GetCount until DeleteMarkedEntries or SortByName removes them.
 */
#include "catalogue/Database.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(ZVData, CdLabelWritesALeadingZeroBelowTen) {
    // The zero goes before any number below ten, whatever its width: -3 gives "0-3", where padding
    // to two characters would give "-3". Larger numbers are written in full, as 150 shows.
    const std::pair<int, const char*> rows[] = {{1, "Zelvador 01"},  {9, "Zelvador 09"},
                                                {10, "Zelvador 10"}, {150, "Zelvador 150"},
                                                {0, "Zelvador 00"},  {-3, "Zelvador 0-3"}};
    for (const auto& [number, label] : rows) {
        zv::ZVData record;
        record.SetCdNumber(number);
        EXPECT_EQ(record.CdLabel(), label) << number;
    }
}

// A null name leaves the record's name unset, which GetName reports as nullopt; "" sets a name
// that is present but empty.
std::unique_ptr<zv::ZVData> title(std::int32_t cd, std::uint8_t category, const char* name) {
    auto record = std::make_unique<zv::ZVData>();
    record->SetCdNumber(cd);
    record->SetCategory(category);
    if (name)
        record->SetName(name);
    return record;
}

// Writes an unset name as "(absent)", so that expected lists can tell it from an empty one.
std::vector<std::string> namesOf(const zv::ZVDatabase& database) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < database.GetCount(); ++i)
        names.emplace_back(database.GetItem(i).GetName().value_or("(absent)"));
    return names;
}

TEST(ZVDatabase, CdLabelsSortAsTextsAndIgnoreCaseOnlyDuplicates) {
    struct Row {
        const char* what;
        std::vector<std::string> added;
        std::vector<std::string> labels;
    };
    // Labels compare character by character: "100" comes before "11" because its second digit is
    // smaller, and after "10" because it is longer. Case is ignored for the order too: by plain
    // bytes "ZELVADOR 07" would come before "Zelvador 03" in the last row.
    const Row rows[] = {
        {"text order, not numeric",
         {"Zelvador 100", "Zelvador 11", "Zelvador 09", "Zelvador 10"},
         {"Zelvador 09", "Zelvador 10", "Zelvador 100", "Zelvador 11"}},
        {"an exact repeat is one label", {"Zelvador 12", "Zelvador 12"}, {"Zelvador 12"}},
        {"with and without leading zero are two",
         {"Zelvador 5", "Zelvador 05"},
         {"Zelvador 05", "Zelvador 5"}},
        {"case-only differences are one, the first kept", {"Zelvador 07", "ZELVADOR 07"}, {"Zelvador 07"}},
        {"case-only differences mixed with others",
         {"ZELVADOR 07", "Zelvador 3", "zelvador 07", "Zelvador 03", "ZELVADOR 3", "Zelvador 07"},
         {"Zelvador 03", "ZELVADOR 07", "Zelvador 3"}},
    };
    for (const Row& row : rows) {
        zv::ZVDatabase oneByOne;
        for (const std::string& label : row.added)
            oneByOne.AddCdLabel(label);
        EXPECT_EQ(oneByOne.GetCdLabels(), row.labels) << row.what;

        // One batch must give the same list as single adds, so the first spelling within a batch
        // is the one kept.
        zv::ZVDatabase atOnce;
        atOnce.AddCdLabels(row.added);
        EXPECT_EQ(atOnce.GetCdLabels(), row.labels) << row.what << ", all at once";

        // Labels already held win over equal ones of a later batch.
        zv::ZVDatabase heldFirst;
        // Rounds down, so a row of two holds its first label and gets the second as a batch. In
        // the last row "Zelvador 3" is held before the batch brings "ZELVADOR 3", which must lose.
        const auto half = row.added.begin() + std::ptrdiff_t(row.added.size() / 2);
        for (auto it = row.added.begin(); it != half; ++it)
            heldFirst.AddCdLabel(*it);
        heldFirst.AddCdLabels(std::vector<std::string>(half, row.added.end()));
        EXPECT_EQ(heldFirst.GetCdLabels(), row.labels) << row.what << ", half held first";
    }
}

TEST(ZVDatabase, DeleteEntriesRemovesNeighboursAndKeepsTheRestInOrderAndTheLabels) {
    zv::ZVDatabase database;
    // Two of the titles to delete are neighbours and the third is last. The others share only the
    // CD or only the category with them, so a match on one half of the pair would remove too much.
    const std::tuple<std::int32_t, std::uint8_t, const char*> titles[] = {
        {7, 2, "game 1"}, {7, 2, "game 2"},  {7, 1, "appl"},
        {8, 2, "other"},  {7, 3, "various"}, {7, 2, "game 3"}};
    for (const auto& [cd, category, name] : titles)
        database.AppendRecord(title(cd, category, name));
    database.AddCdLabel("Zelvador 07");
    ASSERT_TRUE(database.HasEntries(7, 2));

    database.DeleteEntries(7, 2);
    EXPECT_EQ(namesOf(database), (std::vector<std::string>{"appl", "other", "various"}));
    EXPECT_FALSE(database.HasEntries(7, 2));
    EXPECT_TRUE(database.HasEntries(7, 1));
    database.DeleteEntries(7, 1);
    database.DeleteEntries(7, 3);
    // No title has this pair; deleting it must change nothing.
    database.DeleteEntries(9, 9);
    EXPECT_EQ(namesOf(database), std::vector<std::string>{"other"});
    // Labels do not depend on titles: this one stays although no title of CD 7 is left.
    EXPECT_EQ(database.GetCdLabels(), std::vector<std::string>{"Zelvador 07"});
}

TEST(ZVDatabase, SortByNameComparesUnsignedBytesAndTakesAbsentAsEmpty) {
    zv::ZVDatabase database;
    // As an unsigned byte \xe9 is 233 and sorts after 'z' (122); as a signed char it would be
    // negative and sort first. Capitals come before small letters, so "Zork" precedes "abc".
    for (const char* name :
         std::initializer_list<const char*>{"\xe9t\xe9", "abcd", "zebra", nullptr, "abc", "Zork", ""})
        database.AppendRecord(title(1, 1, name));
    database.SortByName();
    const std::vector<std::string> names = namesOf(database);
    // Must stop the test on failure, since the next check steps two names past the beginning.
    ASSERT_EQ(names.size(), 7u);
    // The absent and the empty name both sort first, in either order.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
              (std::vector<std::string>{"Zork", "abc", "abcd", "zebra", "\xe9t\xe9"}));
    EXPECT_EQ(zv::CompareByName(*title(1, 1, nullptr), *title(1, 1, "")), 0);
}

// Names alike in their first eight bytes, or differing only in length, still sort by the whole
// byte-wise comparison. A zero byte ends a name, so a name with one sorts as its bytes before it.
TEST(ZVDatabase, SortByNameDecidesBeyondTheFirstEightBytes) {
    // The length is given because a plain literal would end at the zero byte: seven letters, the
    // zero and two more make 10.
    const std::string zeroInside("Adventu\0re", 10);
    const std::vector<std::string> sorted = {"Adventu",      "Adventu",    "Adventure",    "Adventure Deluxe",
                                             "Adventure II", "Adventures", "Adventure\xe9"};
    zv::ZVDatabase database;
    // Appending backwards puts the two "Adventu" records at indexes 5 and 6, and "Adventurf" then
    // becomes index 7. The edits below rely on these positions.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        database.AppendRecord(title(1, 1, it->c_str()));
    database.EditItem(5).SetName(zeroInside);
    database.AppendRecord(title(1, 1, "Adventurf"));
    database.EditItem(7).SetName(std::string("Adventur\0a", 10));
    database.SortByName();
    std::vector<std::string> expected = sorted;
    // The record at index 7 now reads as "Adventur", which belongs after the two "Adventu" and
    // before "Adventure".
    expected.insert(expected.begin() + 2, "Adventur");
    EXPECT_EQ(namesOf(database), expected);
}

// An import appends a few titles to a catalogue in name order: they are merged into the rest,
// which comes out in the order a whole sort gives.
TEST(ZVDatabase, SortByNameMergesTitlesAppendedToASortedCatalogue) {
    zv::ZVDatabase database;
    for (const char* name : {"Alpha", "Delta", "Kilo", "Zulu", "echo", "\xe9t\xe9", "\xff"})
        database.AppendRecord(title(1, 1, name));
    // The appended names are themselves out of order and fall before, between and after the sorted
    // ones. "Alpha" occurs in both groups, and both records must stay.
    for (const char* name :
         std::initializer_list<const char*>{"Bravo", "Zork", "Alpha", "a", nullptr, "\xfe"})
        database.AppendRecord(title(2, 3, name));
    database.SortByName();
    EXPECT_EQ(namesOf(database),
              (std::vector<std::string>{"(absent)", "Alpha", "Alpha", "Bravo", "Delta", "Kilo", "Zork",
                                        "Zulu", "a", "echo", "\xe9t\xe9", "\xfe", "\xff"}));
    EXPECT_TRUE(database.HasEntries(2, 3));
}

TEST(ZVData, CategoryNameAndInitialValues) {
    const std::pair<std::uint8_t, const char*> rows[] = {
        {1, "Application"}, {2, "Game"}, {3, "Various"}, {0, "Unknown"}, {7, "Unknown"}, {255, "Unknown"}};
    for (const auto& [code, name] : rows)
        EXPECT_EQ(title(1, code, "x")->CategoryName(), name) << int(code);
    // A new record starts on disc 1 but CD 0, and its name is absent, not empty.
    const zv::ZVData fresh;
    EXPECT_EQ(fresh.GetDisc(), 1);
    EXPECT_EQ(fresh.GetCdNumber(), 0);
    EXPECT_EQ(fresh.GetSizeMb(), 0);
    EXPECT_EQ(fresh.GetName(), std::nullopt);
}

// The counts behind HasEntries follow every change: appends, marks, removals and sorts.
TEST(ZVDatabase, HasEntriesFollowsAppendsMarksAndRemovals) {
    zv::ZVDatabase database;
    EXPECT_FALSE(database.HasEntries(0, 0));
    // In two's complement -1 has every bit set. If its sign spread into the category part of a
    // combined key, (-1, 0) and (-1, 2) would look the same.
    for (const auto& [cd, category, name] : std::vector<std::tuple<std::int32_t, std::uint8_t, const char*>>{
             {5, 2, "old game"}, {5, 1, "appl"}, {6, 2, "other"}, {5, 2, "old game 2"}, {-1, 0, "odd"}})
        database.AppendRecord(title(cd, category, name));
    EXPECT_TRUE(database.HasEntries(5, 2));
    EXPECT_TRUE(database.HasEntries(-1, 0));
    EXPECT_FALSE(database.HasEntries(5, 3));
    EXPECT_FALSE(database.HasEntries(-1, 2)) << "CD -1 and category 2 must not meet another key";

    // Marked titles stay until removed, but are no longer held; titles appended after the mark stay.
    database.MarkEntriesDeleted(5, 2);
    EXPECT_FALSE(database.HasEntries(5, 2));
    EXPECT_EQ(database.GetCount(), 5);
    database.AppendRecord(title(5, 2, "new game"));
    EXPECT_TRUE(database.HasEntries(5, 2));
    database.MarkEntriesDeleted(6, 2);
    database.MarkEntriesDeleted(9, 9);
    // Of six titles, the two old games and "other" go, leaving three in their earlier order.
    database.DeleteMarkedEntries();
    EXPECT_EQ(namesOf(database), (std::vector<std::string>{"appl", "odd", "new game"}));
    EXPECT_TRUE(database.HasEntries(5, 2));
    EXPECT_FALSE(database.HasEntries(6, 2));

    // A second mark of the same pair takes the titles appended since the first one too.
    database.MarkEntriesDeleted(5, 1);
    database.AppendRecord(title(5, 1, "appl 2"));
    database.MarkEntriesDeleted(5, 1);
    database.AppendRecord(title(5, 1, "appl 3"));
    // A sort removes what is marked first.
    database.MarkEntriesDeleted(-1, 0);
    database.SortByName();
    EXPECT_EQ(namesOf(database), (std::vector<std::string>{"appl 3", "new game"}));
    EXPECT_FALSE(database.HasEntries(-1, 0));
    database.DeleteEntries(5, 2);
    database.DeleteEntries(5, 1);
    EXPECT_EQ(database.GetCount(), 0);
    EXPECT_FALSE(database.HasEntries(5, 1));
}

// A copy of a record owns its texts: it outlives the catalogue the original was read into.
TEST(ZVData, ACopyKeepsItsTextsAfterTheOriginalsCatalogueIsGone) {
    // Declared outside the block so that the database is destroyed before the copy is read.
    zv::ZVData copy;
    {
        zv::ZVDatabase database;
        auto record = title(4, 3, "Copied");
        // Set to empty while the script stays unset, so the checks below show that a copy keeps
        // the two apart.
        record->SetDescription("");
        database.AppendRecord(std::move(record));
        copy = database.GetItem(0);
        // Renaming the original after the copy would show in the copy if they shared the text.
        database.EditItem(0).SetName("Changed");
    }
    EXPECT_EQ(copy.GetName(), "Copied");
    EXPECT_EQ(copy.GetDescription(), "");
    EXPECT_EQ(copy.GetScript(), std::nullopt);
    EXPECT_EQ(copy.GetCdNumber(), 4);
    EXPECT_EQ(copy.GetCategory(), 3);
}

} // namespace
