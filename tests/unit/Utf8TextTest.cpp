#include "platform/Utf8Text.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using zv::codepage::Controls;

std::string utf8Of(std::string_view bytes, Controls controls) {
    // The leading mark shows that the call appends: clearing or overwriting the string would lose
    // it.
    std::string out = "<";
    zv::codepage::appendUtf8(out, bytes, controls);
    return out;
}

// Every byte of the code page, alone and inside runs longer than a 16-byte block, gives what the
// decoder gives.
TEST(Utf8Text, EveryByteIsWhatTheDecoderGives) {
    ASSERT_TRUE(zv::codepage::isSingleByte());
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        // The byte lands at index 20, inside the second 16-byte block, and at index 37, among the
        // six bytes left after the last whole block.
        const std::string run = "0123456789abcdefghij" + byte + "klmnopqrstuvwxyz" + byte;
        for (const std::string& text : {byte, run})
            EXPECT_EQ(utf8Of(text, Controls::Kept), "<" + zv::codepage::decode(text).toUtf8().toStdString())
                << "byte " << b;
    }
}

TEST(Utf8Text, EscapedControlsKeepOneTextOnOneLine) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // windows-1252: 0x80 is the euro sign, 0x81 and 0x9D are no letters and decode as C1 controls.
    const Case cases[] = {
        {"plain", "Zork 2", "Zork 2"},
        {"line feed", "two\nlines", "two\\x0Alines"},
        {"carriage return and tab", "a\r\tb", "a\\x0D\\x09b"},
        {"escape", "\x1b[31mred", "\\x1B[31mred"},
        {"zero byte", std::string("a\0b", 3), "a\\x00b"},
        {"delete", "a\x7f", "a\\x7F"},
        {"C1 controls as decoded", "\x81\x9d", "\\x81\\x9D"},
        {"letters above ASCII", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},
        {"backslash stays", "a\\x0A", "a\\x0A"},
        {"past a 16-byte block", "0123456789abcdef\n0123456789abcdef\x1b",
         "0123456789abcdef\\x0A0123456789abcdef\\x1B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8Of(c.bytes, Controls::Escaped), "<" + c.expected) << c.what;
}

TEST(Utf8Text, DecodedTextsEscapeTheSameControls) {
    std::string out;
    const QString text = QString::fromUtf8("a\nb\u0085c\u009f\u00a0\u20ac\U0001F600\x7f");
    zv::codepage::appendUtf8(out, text, Controls::Escaped);
    EXPECT_EQ(out, "a\\x0Ab\\x85c\\x9F\xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80\\x7F");
    // Messages quote texts through the same escape.
    EXPECT_EQ(zv::codepage::escapeControls(text).toUtf8().toStdString(), out);
    out.clear();
    zv::codepage::appendUtf8(out, text, Controls::Kept);
    EXPECT_EQ(out, text.toUtf8().toStdString());
}

} // namespace
