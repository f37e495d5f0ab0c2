/*
 * Feeds small RTF samples to the converter in zv::rtf and checks what a Qt text document makes of
 * the resulting HTML. The samples sit in parameter tables. One set of tests compares the shown
 * text, another the character format of a marker, and a third the converter's plain text against
 * the document's own. These go through one shared document that is refilled on every call, so a
 * result has to be read before the next sample is loaded. The last tests look at the HTML itself,
 * at the recognition of RTF, and at output cut by limits.
 */
#include "text/Rtf.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>

// GoogleTest finds PrintTo by argument-dependent lookup. QString lives in the global namespace, so
// this overload has to stand outside the unnamed namespace below to be picked up for failure
// messages.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The description view is a QTextEdit: read the HTML back the way it does.
QTextDocument* documentFor(std::string_view rtf) {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the application itself. The name is a writable array because argv holds
    // char*, not const char*.
    static int argc = 1;
    static char name[] = "RtfTest";
    static char* argv[] = {name, nullptr};
    // Built on the first call, ahead of the document, since text layout and fonts need a
    // QGuiApplication. Function statics are destroyed in reverse order, so the document goes
    // before the application.
    static QGuiApplication app(argc, argv);
    // The same object is returned on every call, and setHtml replaces its whole content. Two
    // pointers from two calls therefore show the same, latest sample.
    static QTextDocument document;
    document.setHtml(zv::rtf::toHtml(rtf));
    return &document;
}

// Uses toRawText because toPlainText would turn a non-breaking space into an ordinary one and hide
// the difference. The raw text marks paragraph ends with U+2029 and line breaks with U+2028; both
// become a newline so that expected values stay readable.
QString shownText(std::string_view rtf) {
    return documentFor(rtf)
        ->toRawText()
        .replace(QChar::ParagraphSeparator, '\n')
        .replace(QChar::LineSeparator, '\n');
}

// The name becomes part of the test's name, so it must be unique within its table and made of
// letters and digits only.
struct TextCase {
    const char* name;
    // A std::string, not a C string, so that a sample can hold a zero byte: the nulBytes case
    // passes its length of 11 explicitly to keep what follows the zero.
    std::string rtf;
    QString expected;
};

// Without this, GoogleTest would print a failing parameter as raw object bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// A case added to the table runs through both tests of this suite: against its expected text, and
// for agreement between converter and view.
class RtfText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ShowsTheDocumentText) {
    EXPECT_EQ(shownText(GetParam().rtf), GetParam().expected);
}

// The search and the spreadsheet export read the text the view gives back, never the source.
TEST_P(RtfText, PlainTextIsWhatTheViewGivesBack) {
    // The expected field is not used here, because it holds the raw text: a non-breaking space
    // stays U+00A0 there but is a blank in both sides of this comparison.
    EXPECT_EQ(zv::rtf::toPlainText(GetParam().rtf), documentFor(GetParam().rtf)->toPlainText());
}

const QString kEuro = QString(QChar(0x20AC));

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfText,
    testing::Values(
        TextCase{"plainWords", R"({\rtf1\ansi\deff0 Hello world})", "Hello world"},
        TextCase{"paragraphs", R"({\rtf1 one\par two\par three})", "one\ntwo\nthree"},
        TextCase{"emptyParagraphKept", R"({\rtf1 one\par\par two})", "one\n\ntwo"},
        TextCase{"lineBreak", R"({\rtf1 one\line two})", "one\ntwo"},
        TextCase{"tab", R"({\rtf1 a\tab b})", "a\tb"}, TextCase{"spacesKept", R"({\rtf1 a   b})", "a   b"},
        TextCase{"sourceLineEndsIgnored", "{\\rtf1 ab\r\ncd}", "abcd"},
        TextCase{"escapedSymbols", R"({\rtf1 \{x\} a\\b})", "{x} a\\b"},
        TextCase{"nonBreakingSpace", R"({\rtf1 a\~b})", QString("a") + QChar(0x00A0) + "b"},
        TextCase{"optionalHyphenHidden", R"({\rtf1 hy\-phen})", "hyphen"},
        TextCase{"nonBreakingHyphen", R"({\rtf1 a\_b})", QString("a") + QChar(0x2011) + "b"},
        TextCase{"namedSymbols", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
                 QString::fromUtf8("\u2014\u2013\u2022\u2018\u2019\u201C\u201D")},
        TextCase{"hexBytesThroughCodePage", R"({\rtf1 caf\'e9 \'80})",
                 QString::fromUtf8("caf\u00E9 ") + kEuro},
        TextCase{"rawCodePageBytes", "{\\rtf1 caf\xE9}", QString::fromUtf8("caf\u00E9")},
        TextCase{"unicodeWithFallback", R"({\rtf1 \u8364?x})", kEuro + "x"},
        TextCase{"unicodeSkipCount", R"({\rtf1\uc2 \u8364\'80\'80y})", kEuro + "y"},
        TextCase{"unicodeNoSkip", R"({\rtf1\uc0 \u8364 y})", kEuro + "y"},
        TextCase{"unicodeNegative", R"({\rtf1 \u-3?})", QString(QChar(0xFFFD))},
        TextCase{"unicodeSurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", QString::fromUtf8("\U0001F600")},
        TextCase{"unicodeSkipEndsWithGroup", R"({\rtf1 {\u8364}x})", kEuro + "x"},
        TextCase{"fontTableSkipped", R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Courier;}}\f0 Text})", "Text"},
        TextCase{"styleSheetSkipped", R"({\rtf1{\stylesheet{\s0 Normal;}}Text})", "Text"},
        TextCase{"infoSkipped", R"({\rtf1{\info{\title T}{\author A}}Text})", "Text"},
        TextCase{"starDestinationSkipped", R"({\rtf1{\*\generator Writer 1.0;}{\*\unknown x{y}z}Text})",
                 "Text"},
        TextCase{"starOutsideGroupStartIgnored", R"({\rtf1 a\*b})", "ab"},
        TextCase{"pictureSkipped", R"({\rtf1 a{\pict\pngblip 89504e47}b})", "ab"},
        TextCase{"headerFooterSkipped", R"({\rtf1{\header Head}{\footer Foot}Body})", "Body"},
        TextCase{"fieldShowsResult", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
        TextCase{"colourTableNotShown", R"({\rtf1{\colortbl;\red255\green0\blue0;}Text})", "Text"},
        TextCase{"binaryDataSkipped", R"({\rtf1 a\bin3 }{}b})", "ab"},
        TextCase{"endsWithOuterGroup", R"({\rtf1 a}b)", "a"},
        TextCase{"htmlCharactersKept", R"({\rtf1 <b>&amp;"x'</b>})", "<b>&amp;\"x'</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Samples use a capital X as marker and small letters around it, so the first match is the
// character meant.
struct FormatCase {
    const char* name;
    std::string rtf;
    QString marker; // the formatting of its first character is checked
    bool bold;
    bool italic;
    bool underline;
    double pointSize; // 0: the view's own size
    QString colour;   // empty: the view's own colour
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormat, ShowsTheCharacterFormat) {
    const FormatCase& c = GetParam();
    QTextDocument* document = documentFor(c.rtf);
    // The index serves as a document position because a paragraph end takes one place in both: in
    // "a\nX" the marker is at 2 either way.
    const int at = document->toPlainText().indexOf(c.marker);
    // Stops the test when the marker is missing, since -1 would put the cursor at the start and
    // check some other format.
    ASSERT_GE(at, 0) << document->toPlainText().toStdString();
    QTextCursor cursor(document);
    // charFormat describes the character before the cursor, so the position must be one past the
    // marker. For "aXb" the marker is at 1 and the cursor goes to 2.
    cursor.setPosition(at + 1);
    const QTextCharFormat format = cursor.charFormat();
    EXPECT_EQ(format.fontWeight() >= QFont::Bold, c.bold);
    EXPECT_EQ(format.fontItalic(), c.italic);
    EXPECT_EQ(format.fontUnderline(), c.underline);
    // A size of 0 asks for the property to be absent, not for a size of zero, so that the view's
    // own font size still applies.
    if (c.pointSize > 0)
        EXPECT_DOUBLE_EQ(format.fontPointSize(), c.pointSize);
    else
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontPointSize));
    // As with the size, an empty colour means that no foreground is set at all. Otherwise name()
    // gives lower-case #rrggbb, and the expected strings must be written that way.
    if (c.colour.isEmpty())
        EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
    else
        EXPECT_EQ(format.foreground().color().name(), c.colour);
}

// The lone semicolon at the start is entry 0, the automatic colour. Red is therefore \cf1 and the
// blue is \cf2, whose 0, 128, 255 reads back as #0080ff.
constexpr const char* kColours = R"({\colortbl;\red255\green0\blue0;\red0\green128\blue255;})";

// \fs counts half points, so \fs21 is 10.5 points. An index past the table, such as \cf7, or one
// without any table leaves the view's colour, just as \cf0 does.
INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfFormat,
    testing::Values(
        FormatCase{"plain", R"({\rtf1 X})", "X", false, false, false, 0, ""},
        FormatCase{"bold", R"({\rtf1 \b X})", "X", true, false, false, 0, ""},
        FormatCase{"boldOff", R"({\rtf1 \b a\b0 X})", "X", false, false, false, 0, ""},
        FormatCase{"italic", R"({\rtf1 \i X\i0 y})", "X", false, true, false, 0, ""},
        FormatCase{"underline", R"({\rtf1 \ul X\ul0 y})", "X", false, false, true, 0, ""},
        FormatCase{"underlineNone", R"({\rtf1 \ul a\ulnone X})", "X", false, false, false, 0, ""},
        FormatCase{"groupRestores", R"({\rtf1 {\b\i\ul a}X})", "X", false, false, false, 0, ""},
        FormatCase{"groupFormats", R"({\rtf1 a{\b\i\ul X}b})", "X", true, true, true, 0, ""},
        FormatCase{"fontSizeHalfPoints", R"({\rtf1 \fs21 X})", "X", false, false, false, 10.5, ""},
        FormatCase{"plainResets", R"({\rtf1 \b\i\fs40 a\plain X})", "X", false, false, false, 0, ""},
        FormatCase{"colourFromTable", std::string("{\\rtf1") + kColours + R"(\cf2 X})", "X", false, false,
                   false, 0, "#0080ff"},
        FormatCase{"firstColour", std::string("{\\rtf1") + kColours + R"(\cf1 X})", "X", false, false, false,
                   0, "#ff0000"},
        FormatCase{"automaticColour", std::string("{\\rtf1") + kColours + R"(\cf1 a\cf0 X})", "X", false,
                   false, false, 0, ""},
        FormatCase{"colourOutsideTable", std::string("{\\rtf1") + kColours + R"(\cf7 X})", "X", false, false,
                   false, 0, ""},
        FormatCase{"colourWithoutTable", R"({\rtf1 \cf1 X})", "X", false, false, false, 0, ""},
        FormatCase{"formatAfterParagraph", R"({\rtf1 \b a\par X})", "X", true, false, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged or hostile RTF: whatever could be read is shown, nothing crashes or hangs.
class BadRtf : public testing::TestWithParam<TextCase> {};

// Passing also means returning at all: the large samples would show up here as a stack overflow or
// a stalled run if groups or control words were handled carelessly.
TEST_P(BadRtf, ShowsWhatCouldBeRead) {
    EXPECT_EQ(shownText(GetParam().rtf), GetParam().expected);
}

// The plain text must agree with the view on broken input too, or a search would match text that
// the view does not show.
TEST_P(BadRtf, PlainTextIsWhatTheViewGivesBack) {
    EXPECT_EQ(zv::rtf::toPlainText(GetParam().rtf), documentFor(GetParam().rtf)->toPlainText());
}

std::string repeated(std::string_view part, size_t times) {
    std::string text;
    // The total size is known, so one allocation is enough; the control word sample alone comes to
    // 5 × 200000, a million bytes.
    text.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, BadRtf,
    testing::Values(
        TextCase{"empty", "", ""}, TextCase{"magicOnly", "{\\rtf", ""},
        TextCase{"truncatedControlWord", "{\\rtf1 abc\\", "abc"},
        TextCase{"truncatedHexByte", "{\\rtf1 abc\\'4", "abc"},
        TextCase{"badHexDigits", "{\\rtf1 a\\'zzb}", "azzb"},
        TextCase{"missingClosingBraces", "{\\rtf1 {\\b abc", "abc"},
        TextCase{"extraClosingBraces", "{\\rtf1 abc}}}def", "abc"},
        TextCase{"hugeNumbers", "{\\rtf1 \\fs99999999999999999999 x\\u99999999999999 ?y\\uc99999999999 z}",
                 "xyz"},
        TextCase{"negativeBinaryLength", "{\\rtf1 a\\bin-5 b}", "ab"},
        TextCase{"binaryPastTheEnd", "{\\rtf1 a\\bin99999999 b}", "a"},
        TextCase{"overlongControlWord", "{\\rtf1 \\" + repeated("b", 1000) + " x}", "x"},
        TextCase{"nulBytes", std::string("{\\rtf1 a\0b}", 11), "ab"},
        TextCase{"unicodeLoneLowSurrogate", "{\\rtf1 \\u-8704?}", QString(QChar(0xFFFD))},
        TextCase{"unicodeLoneHighSurrogate", "{\\rtf1 \\u-10179?x}", QString(QChar(0xFFFD)) + "x"},
        TextCase{"deepNestingShown",
                 "{\\rtf1 " + repeated("{", 500) + "deep" + repeated("}", 500) + " after}", "deep after"},
        TextCase{"tooDeepNestingSkipped",
                 "{\\rtf1 a" + repeated("{", 100000) + "deep" + repeated("}", 100000) + "b}", "ab"},
        TextCase{"unclosedDeepNesting", "{\\rtf1 a" + repeated("{\\b ", 200000), "a"},
        TextCase{"manyControlWords", "{\\rtf1 " + repeated("\\b\\i0", 200000) + "x}", "x"},
        TextCase{"colourTableUnclosed", "{\\rtf1{\\colortbl;\\red1", ""},
        TextCase{"skippedDestinationUnclosed", "{\\rtf1 a{\\fonttbl{\\f0 Arial;}", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the view's plain text differs from what it draws: blanks, separators, paragraph ends.
class RtfPlainText : public testing::TestWithParam<TextCase> {};

// The fixed text pins the exact result; the second check ties it to the view, so a change in how
// Qt returns plain text is noticed as well.
TEST_P(RtfPlainText, IsWhatTheViewGivesBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(zv::rtf::toPlainText(c.rtf), c.expected);
    EXPECT_EQ(zv::rtf::toPlainText(c.rtf), documentFor(c.rtf)->toPlainText());
}

// A final \par closes its paragraph and opens no new one: "a\par" gives "a", and three of them
// give a and two empty paragraphs, hence two line ends. One blank after a control word is its
// delimiter, so of the three after \rtf1 two remain. \cell reads back as a tab and \row as a line
// end.
INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfPlainText,
    testing::Values(TextCase{"nonBreakingSpaceAsBlank", R"({\rtf1 a\~b})", "a b"},
                    TextCase{"unicodeSeparatorsAsLineEnds", R"({\rtf1 a\u8232?b\u8233?c})", "a\nb\nc"},
                    TextCase{"lineBreakEndingParagraph", R"({\rtf1 a\line\par b})", "a\n\nb"},
                    TextCase{"trailingParagraphEnd", R"({\rtf1 a\par})", "a"},
                    TextCase{"trailingEmptyParagraphs", R"({\rtf1 a\par\par\par})", "a\n\n"},
                    TextCase{"leadingEmptyParagraph", R"({\rtf1\par a})", "\na"},
                    TextCase{"leadingAndTrailingBlanks", R"({\rtf1   a b  \par  c})", "  a b  \n c"},
                    TextCase{"onlyParagraphEnds", R"({\rtf1\par\par})", "\n"},
                    TextCase{"tabsAndCells", R"({\rtf1 a\cell b\tab\row c})", "a\tb\t\nc"},
                    TextCase{"fontTableAndControlWordsGone",
                             R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 little caf\'e9\par})",
                             QString::fromUtf8("little caf\u00E9")},
                    TextCase{"brokenSurrogateAtTheEnd", R"({\rtf1 x\u-10179?})",
                             QString("x") + QChar(0xFFFD)}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the HTML source, not the shown text. The sample switches on no bold, so a <b> in the
// output could only be unescaped text.
TEST(Rtf, EscapesHtmlCharacters) {
    const QString html = zv::rtf::toHtml(R"({\rtf1 <b>&"'})");
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;&quot;&#39;")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>"));
}

// Only the prefix {\rtf counts, in lower case and at the very first byte. No version digit or
// closing brace is needed, and a leading blank is enough to refuse.
TEST(Rtf, RecognisesRtfByItsFirstBytes) {
    struct Case {
        const char* text;
        bool rtf;
    };
    for (const Case c :
         {Case{"{\\rtf1\\ansi x}", true}, Case{"{\\rtf", true}, Case{"{\\rt", false}, Case{" {\\rtf1", false},
          Case{"{\\RTF1", false}, Case{"", false}, Case{"plain text", false}})
        EXPECT_EQ(zv::rtf::isRtf(c.text), c.rtf) << c.text;
}

// A view given part of a document: cut where the first limit is passed, never inside a character.
TEST(Rtf, HtmlUpToTheLimitsSaysWhetherItWasCut) {
    // longestWord is counted over the part that was kept, and across format changes: "abcd" cut to
    // three characters gives 3, and so does "abc" with a bold b.
    struct Case {
        const char* what;
        std::string rtf;
        zv::rtf::HtmlLimits limits;
        QString shown;
        bool cut;
        qsizetype longestWord;
    };
    using Limits = zv::rtf::HtmlLimits;
    // Reaching a limit is no cut; only passing it is. With two characters allowed, the pair after
    // a would make three UTF-16 units, so it is left out whole. Two line ends are allowed in the
    // lines case, and the third, after c, cuts. Text in the default format is not counted as a
    // run, so b is the first and d the second. A font size used again is not new: 20, 30, 20 are
    // two sizes and 40 is the third.
    const Case cases[] = {
        {"no limits", R"({\rtf1 abc de})", Limits{}, "abc de", false, 3},
        {"exactly the characters allowed", R"({\rtf1 abc})", Limits{.characters = 3}, "abc", false, 3},
        {"one character more", R"({\rtf1 abcd})", Limits{.characters = 3}, "abc", true, 3},
        {"a surrogate pair kept whole", R"({\rtf1 a\u-10179?\u-8704?})", Limits{.characters = 2}, "a", true,
         1},
        {"line ends", R"({\rtf1 a\par b\line c\par d})", Limits{.lines = 2}, "a\nb\nc", true, 1},
        {"runs of another format", R"({\rtf1 a{\b b}c{\i d}e})", Limits{.formatRuns = 1}, "abc", true, 3},
        {"font sizes", R"({\rtf1\fs20 a\fs30 b\fs20 c\fs40 d})", Limits{.fontSizes = 2}, "abc", true, 3},
    };
    for (const Case& c : cases) {
        const zv::rtf::HtmlDocument document = zv::rtf::toHtml(c.rtf, c.limits);
        QTextDocument shown;
        shown.setHtml(document.html);
        EXPECT_EQ(shown.toPlainText(), c.shown) << c.what;
        EXPECT_EQ(document.cut, c.cut) << c.what;
        EXPECT_EQ(document.longestWord, c.longestWord) << c.what;
    }
}

} // namespace
