#include "catalogue/TitleMatch.h"
#include "platform/CodePage.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

// The code page is read once, on first use: choose a double-byte one before any test runs.
const bool kShiftJis = qputenv("ZELVADOR_CODEPAGE", "Shift_JIS");

TEST(TitleMatchDoubleByte, MatchesWholeCharactersOnly) {
    ASSERT_TRUE(kShiftJis);
    if (zv::codepage::isSingleByte())
        GTEST_SKIP() << "Qt has no Shift_JIS decoder here";
    struct Row {
        const char* what;
        const char* needle;
        const char* field;
        bool matches;
    };
    // 0x83 0x41 is one katakana character whose second byte is the code of 'A'.
    const Row rows[] = {
        {"a trail byte is no letter", "a", "x\x83\x41y", false},
        {"the same capital as a character of its own", "a",
         "x\x83\x41"
         "A",
         true},
        {"a whole double-byte character", "\x83\x41", "xy\x83\x41", true},
        {"case ignored around double-byte characters", "\x83\x41Z", "\x83\x41z", true},
        {"full-width capital finds full-width small", "\x82\x60", "\x82\x81", true},
        {"empty needle", "", "\x83\x41", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(zv::TitleMatch(row.needle).matches(std::string_view(row.field)), row.matches) << row.what;
}

// Names are the same name to the duplicates when they fold alike: by whole characters.
TEST(TitleMatchDoubleByte, FoldsWholeCharacters) {
    if (zv::codepage::isSingleByte())
        GTEST_SKIP() << "Qt has no Shift_JIS decoder here";
    const auto folded = [](std::string_view text) {
        std::string key;
        zv::AppendFolded(key, text);
        return key;
    };
    EXPECT_EQ(folded("\x82\x60"
                     "Bc"),
              folded("\x82\x81"
                     "bC"))
        << "full-width and ASCII capitals";
    EXPECT_NE(folded("\x83\x41"), folded("\x83\x61")) << "a trail byte is no letter";
    EXPECT_EQ(folded("\x83\x41"), "\u30a2") << "the key is the folded text in UTF-8";
}

TEST(TitleMatchDoubleByte, RtfDescriptionsAreMatchedByTheirCharacters) {
    if (zv::codepage::isSingleByte())
        GTEST_SKIP() << "Qt has no Shift_JIS decoder here";
    // The katakana character written as two \'hh bytes; its trail byte alone is no 'A'.
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Gothic;}}x\\'83\\'41y \\u12450?}";
    EXPECT_TRUE(zv::TitleMatch("x\x83\x41Y").matchesDescription(rtf));
    EXPECT_TRUE(zv::TitleMatch("\x83\x41").matchesDescription(rtf));
    EXPECT_FALSE(zv::TitleMatch("a").matchesDescription(rtf));
    EXPECT_FALSE(zv::TitleMatch("gothic").matchesDescription(rtf));
}

} // namespace
