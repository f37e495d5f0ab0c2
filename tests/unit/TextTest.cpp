#include "catalogue/Database.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using zv::Text;
using zv::TextView;

// What the owned texts' getters give.
using OwnedText = decltype(std::declval<const zv::ZVData&>().GetDescription());
static_assert(std::is_same_v<OwnedText, Text>);
static_assert(std::is_same_v<decltype(std::declval<const zv::ZVData&>().GetScript()), Text>);

// `TextView view = title.GetDescription();` must not compile: the text would be freed at the end
// of the statement. A held text may be viewed.
static_assert(!std::is_convertible_v<OwnedText, TextView>);
static_assert(!std::is_constructible_v<TextView, OwnedText>);
static_assert(!std::is_constructible_v<TextView, const Text&&>);
static_assert(std::is_convertible_v<const Text&, TextView>);
static_assert(std::is_convertible_v<Text&, TextView>);
// The same for a temporary string.
static_assert(!std::is_constructible_v<TextView, std::string>);
static_assert(std::is_convertible_v<const std::string&, TextView>);

template <typename T>
concept Viewable = requires(T&& text) {
    std::forward<T>(text).view();
};
static_assert(Viewable<const Text&>);
static_assert(!Viewable<Text>);
static_assert(!Viewable<const Text>);

// Texts as the records hold them; rows compare each with each.
struct Named {
    const char* what;
    Text text;
};
const Named kTexts[] = {
    {"absent", std::nullopt},
    {"empty", ""},
    {"abc", "abc"},
    {"abc again", std::string("abc")},
    {"abd", "abd"},
    {"ab", "ab"},
    {"with zero byte", std::string("ab\0c", 4)},
};

bool sameText(const Text& a, const Text& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

TEST(Text, AbsentEmptyAndEqualCompareTheSameEveryWay) {
    for (const Named& left : kTexts)
        for (const Named& right : kTexts) {
            const bool equal = sameText(left.text, right.text);
            const TextView leftView = left.text;
            const TextView rightView = right.text;
            const std::string where = std::string(left.what) + " == " + right.what;
            EXPECT_EQ(left.text == right.text, equal) << where;
            EXPECT_EQ(left.text != right.text, !equal) << where;
            EXPECT_EQ(leftView == rightView, equal) << where;
            EXPECT_EQ(leftView != rightView, !equal) << where;
            EXPECT_EQ(leftView == right.text, equal) << where;
            EXPECT_EQ(right.text == leftView, equal) << where;
            EXPECT_EQ(leftView != right.text, !equal) << where;
            if (right.text) {
                // A plain text is a present one, whatever its type.
                const std::string plain = *right.text;
                EXPECT_EQ(left.text == plain, equal) << where;
                EXPECT_EQ(plain == left.text, equal) << where;
                EXPECT_EQ(leftView == plain, equal) << where;
                EXPECT_EQ(leftView == std::string_view(plain), equal) << where;
                EXPECT_EQ(plain != leftView, !equal) << where;
            }
        }
}

TEST(Text, AbsentIsNeitherEmptyNorAnyLiteral) {
    const Text absent;
    const Text empty = "";
    EXPECT_TRUE(absent == std::nullopt);
    EXPECT_FALSE(empty == std::nullopt);
    EXPECT_FALSE(absent == "");
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(TextView(absent) == std::nullopt);
    EXPECT_FALSE(TextView(empty) == std::nullopt);
    EXPECT_FALSE(TextView(absent) == "");
    EXPECT_TRUE(TextView(empty) == "");
    EXPECT_TRUE(TextView() == TextView(std::nullopt));
    EXPECT_NE(TextView(), TextView(""));
    EXPECT_EQ(TextView("abc"), Text("abc"));
    EXPECT_NE(Text("abc"), "abcd");
    EXPECT_NE(Text(std::string("ab\0c", 4)), "ab");
}

TEST(Text, ViewsAndCopiesKeepAbsentAndBytes) {
    const Text absent;
    const Text bytes(std::string("a\0b", 3));
    EXPECT_FALSE(absent.view().has_value());
    EXPECT_EQ(absent.value_or("fallback"), "fallback");
    EXPECT_EQ(TextView(absent).value_or("fallback"), "fallback");
    ASSERT_TRUE(bytes.view());
    EXPECT_EQ(bytes.view()->size(), 3u);
    EXPECT_EQ(*bytes.view(), std::string_view("a\0b", 3));
    EXPECT_EQ(Text(TextView(bytes)), bytes);
    EXPECT_EQ(Text(TextView()), std::nullopt);
    // A temporary gives its bytes away: nothing is left to point into.
    const std::string taken = *Text("moved");
    EXPECT_EQ(taken, "moved");
}

TEST(Text, RecordGettersKeepAbsentAndEmptyApart) {
    zv::ZVData record;
    EXPECT_EQ(record.GetName(), std::nullopt);
    EXPECT_EQ(record.GetDescription(), std::nullopt);
    record.SetName("");
    record.SetDescription("");
    EXPECT_EQ(record.GetName(), "");
    EXPECT_NE(record.GetName(), std::nullopt);
    EXPECT_EQ(record.GetDescription(), "");
    EXPECT_NE(record.GetDescription(), std::nullopt);
    record.SetScript("run");
    const Text script = record.GetScript();
    const TextView view = script;
    EXPECT_EQ(view, "run");
    EXPECT_EQ(record.GetScript(), script);
}

} // namespace
