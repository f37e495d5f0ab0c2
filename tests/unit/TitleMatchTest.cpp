#include "catalogue/TitleMatch.h"
#include "catalogue/Database.h"

#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using zv::Text;

TEST(TitleMatch, MatchesContiguousTextIgnoringCase) {
    struct Row {
        const char* needle;
        Text field;
        bool matches;
    };
    const Row rows[] = {
        {"zork", "ZORK II", true},
        {"ZORK", "zork ii", true},
        {"k v", "ZorK V", true},
        {"middle", "in the MiDdLe of it", true},
        {"\xc9t\xc9", "l'\xe9t\xe9", true}, // accented capitals find small ones
        {"\xfc"
         "ber",
         "\xdc"
         "BER ALLES",
         true},
        {"stra\xdf",
         "STRA\xdf"
         "E",
         true}, // sharp s has no single-byte capital
        {"whole title", "whole title", true},
        {"abc", "ab", false},
        {"ab c", "abc", false}, // no gaps
        {"acb", "abcacbx", true},
        {"aab", "aaab", true}, // partial match before the real one
        {"e", "\xe9", false},  // accents are not dropped
        {"", "anything", false},
        {"", "", false},
        {"x", "", false},
        {"x", std::nullopt, false},
    };
    for (const Row& row : rows) {
        const zv::TitleMatch match(row.needle);
        EXPECT_EQ(match.matches(row.field), row.matches)
            << row.needle << " in " << row.field.value_or("(absent)");
    }
}

// A description shown as RTF is found by the words the view shows, never by its source.
TEST(TitleMatch, RtfDescriptionsAreMatchedByTheTextShown) {
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Writer;}"
                            "\\f0\\fs20 A little caf\\'e9 on the \\b corner\\b0\\par "
                            "Euro \\u8364? price \\u8212? not \\u8801? here\\par}";
    struct Row {
        const char* needle;
        bool matches;
    };
    const Row rows[] = {
        {"little caf\xe9", true},  // a letter written as \'e9
        {"LITTLE CAF\xc9", true},  // case ignored through the code page
        {"the corner", true},      // formatting between words shows nothing
        {"Euro \x80 price", true}, // a \u letter the code page holds
        {"\x97", true},            // the em dash of \u8212
        {"not ", true},
        {"not  here", false}, // the character the code page lacks is still there
        {"caf\\'e9", false},
        {"rtf", false},
        {"Arial", false},
        {"fonttbl", false},
        {"fs20", false},
        {"ansicpg", false},
        {"red255", false},
        {"Writer", false},
        {"corner\npar", false},
        {"corner\nEuro", true}, // paragraphs are lines of the text
    };
    const Text asName(rtf);
    for (const Row& row : rows) {
        const zv::TitleMatch match(row.needle);
        EXPECT_EQ(match.matchesDescription(rtf), row.matches) << row.needle;
        // Only the description is read as RTF: the same bytes as a name are matched as they are.
        EXPECT_EQ(match.matches(asName), std::string_view(rtf).find(row.needle) != std::string::npos)
            << row.needle;
    }
    // A description that does not begin with the RTF mark is plain text, control words and all.
    const std::string plain = " " + rtf;
    EXPECT_TRUE(zv::TitleMatch("\\b corner").matchesDescription(plain));
    EXPECT_FALSE(zv::TitleMatch("x").matchesDescription(std::nullopt));
}

TEST(TitleMatch, FindsTheNeedleAtEveryPlaceOfALongField) {
    // Near-misses share the needle's first and last letter, so that only the full compare can tell.
    const std::string filler = "dxxxD-dxD-d\xe9"
                               "d-";
    for (const std::string needle : {"d\xc9MO", "d", "Do", "demo demo demo demo d"}) {
        for (std::size_t at = 0; at < 40; ++at) {
            std::string field;
            while (field.size() < at)
                field += filler;
            field.resize(at);
            std::string upper = needle;
            for (char& c : upper)
                c = c == '\xe9' ? '\xc9' : char(std::toupper(static_cast<unsigned char>(c)));
            const std::string hit = field + (at % 2 ? upper : needle) + filler.substr(0, at % 7);
            EXPECT_TRUE(zv::TitleMatch(needle).matches(std::string_view(hit))) << needle << " at " << at;
            std::string miss = hit;
            miss[at + needle.size() / 2] = '#';
            const bool stillThere = miss.find(needle) != std::string::npos;
            EXPECT_EQ(zv::TitleMatch(needle).matches(std::string_view(miss)), stillThere)
                << needle << " at " << at;
        }
    }
}

TEST(TitleMatch, SearchRowsKeepsRowOrderAndLooksOnlyAtTheGivenRows) {
    zv::ZVDatabase database;
    const std::pair<const char*, const char*> titles[] = {
        {"Doom", "A game of demons"},
        {"Paint", nullptr},
        {"Demo Disk", "Samples"},
        {"Quake", "more DEMONS\n"},
        {"Rtf title", "{\\rtf1{\\fonttbl Samples;} d\\'e9mons}"}};
    for (const auto& [name, description] : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetName(name);
        if (description)
            record->SetDescription(description);
        database.AppendRecord(std::move(record));
    }
    const std::vector<std::int32_t> all = {4, 3, 2, 1, 0};
    using Field = zv::SearchField;
    EXPECT_EQ(zv::SearchRows(database, all, Field::Name, "dem"), std::vector<std::int32_t>{2});
    EXPECT_EQ(zv::SearchRows(database, all, Field::Description, "demon"), (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(zv::SearchRows(database, all, Field::Description, "d\xc9mon"), std::vector<std::int32_t>{4});
    EXPECT_EQ(zv::SearchRows(database, all, Field::Description, "samples"), std::vector<std::int32_t>{2});
    EXPECT_EQ(zv::SearchRows(database, all, Field::Name, "rtf"), std::vector<std::int32_t>{4});
    EXPECT_EQ(zv::SearchRows(database, std::vector<std::int32_t>{1, 2}, Field::Description, "demon"),
              std::vector<std::int32_t>{});
    EXPECT_EQ(zv::SearchRows(database, all, Field::Name, ""), std::vector<std::int32_t>{});
    EXPECT_EQ(zv::SearchRows(database, {}, Field::Name, "doom"), std::vector<std::int32_t>{});
}

} // namespace
