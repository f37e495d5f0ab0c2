/*
 * Reads an RTF document in one pass and gives it back as HTML or as plain text. RtfReader walks
 * the bytes, keeps a stack of group states and gathers text in pendingBytes; a brace or control
 * word flushes those bytes to the writer before it acts, so text and breaks arrive in source
 * order. The reader is a template over HtmlWriter or TextWriter. Both build on ShownCharacters for
 * surrogates and hidden characters, and both open and end paragraphs at the same points, so their
 * results match. Bytes are decoded by the codepage functions, and no control word in the document
 * changes that choice.
 */
#include "RtfToHtml.h"

#include "CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

namespace {

// Deeper groups are skipped whole: no real document nests this far, and the stack stays small.
constexpr size_t kMaxGroupDepth = 1000;
// RTF allows 32 letters in a control word; longer ones are read to their end but match nothing.
constexpr size_t kMaxWordLength = 32;
// Parameters saturate instead of overflowing.
constexpr int64_t kMaxParameter = 2147483647;
// Half points, so the largest size written is 1638pt.
constexpr int kMaxFontHalfPoints = 3276;
constexpr int kMaxUnicodeSkip = 16;
// Entries past this are dropped, which leaves the indexes of the earlier ones as they were.
constexpr size_t kMaxColours = 4096;

constexpr std::string_view kRtfMagic = "{\\rtf";

// Destinations whose text is not part of the document body, in byte order for the look-up.
// clang-format off
constexpr std::string_view kSkippedDestinations[] = {
    "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "colorschememapping", "comment",
    "datastore", "docvar", "filetbl", "fldinst", "fonttbl", "footer", "footerf", "footerl", "footerr",
    "footnote", "generator", "header", "headerf", "headerl", "headerr", "info", "keywords", "latentstyles",
    "listoverridetable", "listtable", "nonshppict", "objdata", "object", "operator", "pgdsctbl", "pict",
    "pn", "private", "revtbl", "rsidtbl", "shppict", "stylesheet", "subject", "tc", "themedata", "title",
    "txe", "userprops", "xe", "xmlnstbl"};
// clang-format on
static_assert(std::is_sorted(std::begin(kSkippedDestinations), std::end(kSkippedDestinations)));

// One colour table entry. The components must stay within 0 to 255, as colourComponent ensures, or
// name() would give more than two digits for one.
struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;

    // Two hex digits each, filled with zeros: 255, 128, 0 gives #ff8000.
    QString name() const {
        return QStringLiteral("#%1%2%3")
            .arg(red, 2, 16, QLatin1Char('0'))
            .arg(green, 2, 16, QLatin1Char('0'))
            .arg(blue, 2, 16, QLatin1Char('0'));
    }
};

// The character formatting the reader follows. Formats are compared whole to decide where a span
// ends, so a new field splits spans at once but shows only when HtmlWriter::style writes it too.
struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontHalfPoints = 0; // 0: the view's own size
    int colour = 0;         // index into the colour table; 0 is the automatic colour

    bool operator==(const Format&) const = default;
    bool isPlain() const { return *this == Format{}; }
};

// What a group takes over from the one around it and gives up at its closing brace: in {\b x}y the
// bold ends with the group. Being copied, skipped and colourTable also hold for the groups nested
// inside.
struct GroupState {
    Format format;
    int unicodeSkip = 1;
    bool skipped = false;
    bool colourTable = false;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// colortbl is not in the list, because controlWord reads that destination instead of skipping it.
bool isSkippedDestination(std::string_view word) {
    return std::binary_search(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word);
}

// Must name the same five characters as the vector code in textRunEnd, which leaves the last bytes
// of the text to this test.
bool isSpecial(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

// Where the text that starts at from ends: at a group brace, a control or a source line end.
std::size_t textRunEnd(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
    constexpr std::size_t kWidth = 16;
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i control = _mm_set1_epi8('\\');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    // Runs only while 16 whole bytes are left, so the load never passes the end of the text. Bit n
    // of the mask stands for byte n of the chunk: with a brace at byte 5 and a backslash at byte
    // 9, the lowest set bit gives from + 5.
    for (; from + kWidth <= text.size(); from += kWidth) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const __m128i braces = _mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close));
        const __m128i lineEnds =
            _mm_or_si128(_mm_cmpeq_epi8(chunk, carriageReturn), _mm_cmpeq_epi8(chunk, lineFeed));
        const __m128i special = _mm_or_si128(_mm_or_si128(braces, lineEnds), _mm_cmpeq_epi8(chunk, control));
        if (const auto mask = unsigned(_mm_movemask_epi8(special)); mask != 0)
            return from + std::size_t(std::countr_zero(mask));
    }
#endif
    while (from < text.size() && !isSpecial(text[from]))
        ++from;
    return from;
}

// The view shows no control character but the tab.
bool isShown(char16_t unit) {
    return unit >= 0x20 || unit == '\t';
}

// What the description view shows of each character: a surrogate pair as one character, a
// broken pair as U+FFFD, no control character but the tab. Out appends a shown character.
template <typename Out> class ShownCharacters {
public:
    // Bytes of text in the code page; a double-byte code page needs lead and trail bytes together.
    void textBytes(std::string_view bytes, const Format& format) {
        if (!codepage::isSingleByte()) {
            for (const QChar c : codepage::decode(bytes))
                character(c, format);
            return;
        }
        const auto& unicode = codepage::unicodeTable();
        for (const char byte : bytes)
            character(QChar(unicode[static_cast<unsigned char>(byte)]), format);
    }

    void character(QChar c, const Format& format) {
        const char16_t unit = c.unicode();
        // A second high half in a row means that the first was alone: it comes out as U+FFFD
        // before this one is held.
        if (QChar::isHighSurrogate(unit)) {
            flushSurrogate();
            pendingHigh = unit;
            pendingFormat = format;
            return;
        }
        if (QChar::isLowSurrogate(unit)) {
            if (!pendingHigh) {
                out().append(QChar(QChar::ReplacementCharacter), format);
                return;
            }
            // Both halves go out in the format of the second, so that no span tag can come between
            // them.
            out().append(QChar(*pendingHigh), format);
            out().append(c, format);
            pendingHigh.reset();
            return;
        }
        flushSurrogate();
        if (!isShown(unit))
            return;
        out().append(c, format);
    }

protected:
    // Writers call this before a break and at the end. Otherwise a lone high half would come out
    // after the break, or not at all.
    void flushSurrogate() {
        if (!pendingHigh)
            return;
        pendingHigh.reset();
        out().append(QChar(QChar::ReplacementCharacter), pendingFormat);
    }

private:
    Out& out() { return static_cast<Out&>(*this); }

    // The held half and the format it came with, which is used only if it turns out to be alone.
    std::optional<char16_t> pendingHigh;
    Format pendingFormat;
};

// Collects the document's text as HTML paragraphs with one span per run of equal formatting.
class HtmlWriter : public ShownCharacters<HtmlWriter> {
public:
    // Only a reference is kept: the table is still empty here and fills as the reader meets its
    // entries, so it must outlive the writer.
    explicit HtmlWriter(const std::vector<std::optional<Colour>>& colours) : colours(colours) {}

    void lineBreak() {
        flushSurrogate();
        openParagraph();
        // The span ends before the break; the next character opens a new one if its format needs
        // it.
        closeSpan();
        html += QStringLiteral("<br />");
        paragraphHasContent = true;
    }

    // Opens a paragraph first if none is open, so that two \par in a row leave an empty paragraph
    // between their texts.
    void paragraphEnd() {
        flushSurrogate();
        openParagraph();
        closeParagraph();
    }

    QString finish() {
        flushSurrogate();
        // Text that ends without a \par still has its paragraph open. After a final \par none is
        // open, and no empty one is added.
        if (paragraphOpen)
            closeParagraph();
        return QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>");
    }

    void append(QChar c, const Format& format) {
        switchFormat(format);
        switch (c.unicode()) {
        case '<':
            html += QStringLiteral("&lt;");
            break;
        case '>':
            html += QStringLiteral("&gt;");
            break;
        case '&':
            html += QStringLiteral("&amp;");
            break;
        case '"':
            html += QStringLiteral("&quot;");
            break;
        case '\'':
            html += QStringLiteral("&#39;");
            break;
        default:
            html += c;
        }
    }

private:
    // Called before each character, but writes tags only where the format changes. Plain text gets
    // no span: for "a", bold "bc", "d" there is one span, around "bc".
    void switchFormat(const Format& format) {
        openParagraph();
        paragraphHasContent = true;
        if (spanOpen && spanFormat == format)
            return;
        if (!spanOpen && format.isPlain())
            return;
        closeSpan();
        if (format.isPlain())
            return;
        html += QStringLiteral("<span style=\"") + style(format) + QStringLiteral("\">");
        spanOpen = true;
        spanFormat = format;
    }

    QString style(const Format& format) const {
        QString css;
        if (format.bold)
            css += QStringLiteral("font-weight:700;");
        if (format.italic)
            css += QStringLiteral("font-style:italic;");
        if (format.underline)
            css += QStringLiteral("text-decoration:underline;");
        // \fs counts half points, so \fs25 gives 12.5pt.
        if (format.fontHalfPoints > 0)
            css += QStringLiteral("font-size:%1pt;").arg(format.fontHalfPoints / 2.0);
        // An index past the table, or an entry without components, adds no colour and leaves the
        // view's own.
        if (format.colour > 0 && size_t(format.colour) < colours.size() && colours[size_t(format.colour)])
            css += QStringLiteral("color:%1;").arg(colours[size_t(format.colour)]->name());
        return css;
    }

    void openParagraph() {
        if (paragraphOpen)
            return;
        // Remembered so that closeParagraph can cut the opening tag off again if nothing followed
        // it.
        paragraphStart = html.size();
        html += QStringLiteral("<p style=\"margin:0;white-space:pre-wrap\">");
        paragraphOpen = true;
        paragraphHasContent = false;
    }

    void closeSpan() {
        if (!spanOpen)
            return;
        html += QStringLiteral("</span>");
        spanOpen = false;
    }

    // The span is closed first, so that spans never reach over a paragraph's end.
    void closeParagraph() {
        closeSpan();
        // An empty paragraph would vanish in the view; Qt keeps one marked so.
        if (!paragraphHasContent) {
            html.truncate(paragraphStart);
            html += QStringLiteral("<p style=\"-qt-paragraph-type:empty;margin:0\"><br /></p>");
        } else {
            html += QStringLiteral("</p>");
        }
        paragraphOpen = false;
    }

    const std::vector<std::optional<Colour>>& colours;
    QString html;
    bool paragraphOpen = false;
    qsizetype paragraphStart = 0;
    bool paragraphHasContent = false;
    bool spanOpen = false;
    Format spanFormat;
};

// The text of the same document as the description view gives it back (QTextEdit::toPlainText):
// the paragraphs one to a line, a line break as a line end, a non-breaking space as a blank.
class TextWriter : public ShownCharacters<TextWriter> {
public:
    explicit TextWriter(const std::vector<std::optional<Colour>>&) {}

    void append(QChar c, const Format&) {
        openParagraph();
        plain.push_back(plainUnit(c.unicode()));
    }

    // The same as the bytes' characters one by one, without the per-character steps a
    // single-byte code page never needs: none of its characters is a surrogate.
    void textBytes(std::string_view bytes, const Format& format) {
        if (!codepage::isSingleByte()) {
            ShownCharacters::textBytes(bytes, format);
            return;
        }
        if (bytes.empty())
            return;
        // Comes before the test for hidden bytes, because character() also ends a held surrogate
        // when the character after it is hidden.
        flushSurrogate();
        // Filled at the first call that gets here and kept while the program runs, from the code
        // page's table as it is then.
        static const std::array<char16_t, 256> shown = shownBytes();
        const auto isHidden = [&](char byte) { return shown[static_cast<unsigned char>(byte)] == kNotShown; };
        const auto first = std::find_if_not(bytes.begin(), bytes.end(), isHidden);
        // Bytes that are all hidden must not open a paragraph, since that could add a line end.
        if (first == bytes.end())
            return;
        openParagraph();
        const std::size_t start = plain.size();
        // Makes room for every remaining byte, writes the shown ones, then cuts off what the
        // hidden ones left over.
        plain.resize(start + std::size_t(bytes.end() - first));
        char16_t* out = plain.data() + start;
        for (auto byte = first; byte != bytes.end(); ++byte)
            if (const char16_t unit = shown[static_cast<unsigned char>(*byte)]; unit != kNotShown)
                *out++ = unit;
        plain.resize(std::size_t(out - plain.data()));
    }

    void lineBreak() {
        flushSurrogate();
        openParagraph();
        plain.push_back(u'\n');
    }

    void paragraphEnd() {
        flushSurrogate();
        openParagraph();
        // Writes no line end yet: openParagraph puts it before the next paragraph, so a final \par
        // leaves none at the end.
        paragraphOpen = false;
    }

    QString finish() {
        flushSurrogate();
        return QString::fromUtf16(plain.data(), qsizetype(plain.size()));
    }

private:
    // The characters the view uses to mark frames, which its plain text gives as line ends.
    static constexpr char16_t kFrameStart = 0xFDD0;
    static constexpr char16_t kFrameEnd = 0xFDD1;
    // Zero can serve as the mark because U+0000 is itself a control character and is not shown.
    static constexpr char16_t kNotShown = 0;

    static char16_t plainUnit(char16_t unit) {
        switch (unit) {
        case QChar::Nbsp:
            return u' ';
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case kFrameStart:
        case kFrameEnd:
            return u'\n';
        default:
            return unit;
        }
    }

    // Byte -> the character its text gives, kNotShown for a control character.
    static std::array<char16_t, 256> shownBytes() {
        std::array<char16_t, 256> shown{};
        const auto& unicode = codepage::unicodeTable();
        for (std::size_t b = 0; b < shown.size(); ++b)
            shown[b] = isShown(unicode[b]) ? plainUnit(unicode[b]) : kNotShown;
        return shown;
    }

    // The line end goes between paragraphs: "a\par\par b" gives "a", two line ends and "b", the
    // middle paragraph being empty.
    void openParagraph() {
        if (paragraphOpen)
            return;
        if (paragraphs > 0)
            plain.push_back(u'\n');
        ++paragraphs;
        paragraphOpen = true;
    }

    // Appended a character at a time, which QString does out of line.
    std::u16string plain;
    bool paragraphOpen = false;
    qsizetype paragraphs = 0;
};

// A Writer is built from the colour table and offers textBytes, character, lineBreak, paragraphEnd
// and finish. One reader serves one convert() call, as its position and stack are not reset.
template <typename Writer> class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : input(rtf), writer(colours) {}

    QString convert() {
        while (pos < input.size() && !finished) {
            const char c = input[pos];
            if (c == '{') {
                ++pos;
                openGroup();
            } else if (c == '}') {
                ++pos;
                closeGroup();
            } else if (c == '\\') {
                ++pos;
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos;
                textByte(c);
            } else {
                // The current byte is none of the five special ones, so the run has at least one
                // byte and the loop moves on.
                textRun();
            }
        }
        flushBytes();
        return writer.finish();
    }

private:
    GroupState& state() { return groups.back(); }

    // True inside skipped text. Braces are still followed there, as the end of the skipped group
    // could not be found without them.
    bool ignoring() const { return overflowDepth > 0 || groups.back().skipped; }

    void openGroup() {
        flushBytes();
        pendingSkip = 0;
        if (overflowDepth > 0 || groups.size() >= kMaxGroupDepth) {
            // Groups past the limit are only counted, so that each closing brace is matched to its
            // own opening one.
            ++overflowDepth;
            return;
        }
        groups.push_back(groups.back());
        groupStart = true;
    }

    void closeGroup() {
        flushBytes();
        pendingSkip = 0;
        groupStart = false;
        if (overflowDepth > 0) {
            --overflowDepth;
            return;
        }
        if (groups.size() == colourTableDepth) {
            // The last colour may lack its semicolon. It is stored only if it named a component,
            // so a table ending in a semicolon gains no extra entry.
            if (entryHasComponent)
                endColourEntry();
            colourTableDepth = 0;
        }
        if (groups.size() <= 1) {
            finished = true; // the outermost group has ended: so has the document
            return;
        }
        groups.pop_back();
        // Only the base state is left, so the brace that opened the document has been matched;
        // whatever follows is not read.
        if (groups.size() == 1)
            finished = true;
    }

    void control() {
        if (pos >= input.size())
            return;
        const char c = input[pos];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos;
        // Goes ahead of flushBytes, so that a byte written in hex joins the bytes before it. A
        // double-byte character may have its lead byte in hex and its trail byte as plain text.
        if (c == '\'') {
            hexByte();
            return;
        }
        flushBytes();
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c == '*') {
            // \* right after the opening brace marks a destination that a reader may ignore. All
            // such groups are skipped here, whatever word follows.
            if (atGroupStart && !ignoring())
                state().skipped = true;
            return;
        }
        if (ignoring() || consumeSkip())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            put(QChar(QLatin1Char(c)));
            break;
        case '~':
            put(QChar(0x00A0));
            break;
        case '_':
            put(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // A backslash before a source line end means \par. With CR LF, the LF is left to
            // convert(), which drops it, so one paragraph ends and not two.
            writer.paragraphEnd();
            break;
        default:
            break; // \- (optional hyphen) and the rest show nothing
        }
    }

    void controlWord() {
        const size_t start = pos;
        while (pos < input.size() && isLetter(input[pos]))
            ++pos;
        const std::string_view word =
            pos - start <= kMaxWordLength ? input.substr(start, pos - start) : std::string_view();
        std::optional<int> parameter = readParameter();
        // One blank after a word belongs to the word; a second one is text.
        if (pos < input.size() && input[pos] == ' ')
            ++pos;
        flushBytes();
        groupStart = false;
        // Comes before the test for ignored text: the raw bytes may hold braces, which would upset
        // the group count even in a skipped picture.
        if (word == "bin") {
            skipBinary(parameter.value_or(0));
            return;
        }
        if (ignoring())
            return;
        if (isSkippedDestination(word)) {
            state().skipped = true;
            return;
        }
        if (word == "colortbl") {
            state().colourTable = true;
            colourTableDepth = groups.size();
            return;
        }
        // Inside the table, words only set components, so none of them can change the format or
        // write text.
        if (state().colourTable) {
            colourComponent(word, parameter.value_or(0));
            return;
        }
        if (word == "u") {
            unicodeCharacter(parameter.value_or(0));
            return;
        }
        // A whole control word, parameter included, also counts as one fallback character.
        if (consumeSkip())
            return;
        apply(word, parameter);
    }

    std::optional<int> readParameter() {
        bool negative = false;
        // A minus sign belongs to the word only if a digit follows; otherwise it stays in the
        // input as text.
        if (pos + 1 < input.size() && input[pos] == '-' && isDigit(input[pos + 1])) {
            negative = true;
            ++pos;
        }
        if (pos >= input.size() || !isDigit(input[pos]))
            return std::nullopt;
        int64_t value = 0;
        while (pos < input.size() && isDigit(input[pos])) {
            // The value is at most 2147483647 before each step, so ten times that plus a digit
            // fits in 64 bits, and the result fits an int with either sign.
            value = std::min(kMaxParameter, value * 10 + (input[pos] - '0'));
            ++pos;
        }
        return int(negative ? -value : value);
    }

    void apply(std::string_view word, std::optional<int> parameter) {
        Format& format = state().format;
        // A toggle without a number switches on: \b and \b1 start bold, \b0 ends it.
        const bool on = parameter.value_or(1) != 0;
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            writer.paragraphEnd();
        } else if (word == "line") {
            writer.lineBreak();
        } else if (word == "tab" || word == "cell") {
            put(QChar('\t'));
        } else if (word == "b") {
            format.bold = on;
        } else if (word == "i") {
            format.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash") {
            format.underline = on;
        } else if (word == "ulnone") {
            format.underline = false;
        } else if (word == "fs") {
            format.fontHalfPoints = std::clamp(parameter.value_or(0), 0, kMaxFontHalfPoints);
        } else if (word == "cf") {
            format.colour = std::max(parameter.value_or(0), 0);
        } else if (word == "plain") {
            format = Format{};
        } else if (word == "uc") {
            state().unicodeSkip = std::clamp(parameter.value_or(1), 0, kMaxUnicodeSkip);
        } else {
            // Words known to neither function end up here and show nothing.
            applySymbol(word);
        }
    }

    void applySymbol(std::string_view word) {
        if (word == "emdash")
            put(QChar(0x2014));
        else if (word == "endash")
            put(QChar(0x2013));
        else if (word == "bullet")
            put(QChar(0x2022));
        else if (word == "lquote")
            put(QChar(0x2018));
        else if (word == "rquote")
            put(QChar(0x2019));
        else if (word == "ldblquote")
            put(QChar(0x201C));
        else if (word == "rdblquote")
            put(QChar(0x201D));
    }

    void unicodeCharacter(int value) {
        if (consumeSkip())
            return;
        // Values above 32767 are written as negative numbers.
        if (value < 0)
            value += 65536;
        if (value >= 0 && value <= 0xFFFF)
            put(QChar(char16_t(value)));
        pendingSkip = state().unicodeSkip;
    }

    // \'e9 gives 14 * 16 + 9 = 233, a byte still to be decoded, not yet a character.
    void hexByte() {
        const int high = pos < input.size() ? hexValue(input[pos]) : -1;
        if (high < 0)
            return; // a broken \' shows nothing; what follows is read as it comes
        ++pos;
        const int low = pos < input.size() ? hexValue(input[pos]) : -1;
        if (low < 0)
            return;
        ++pos;
        groupStart = false;
        if (state().colourTable)
            return;
        byteOfText(char(high * 16 + low));
    }

    // Most of a document is text between control words: taken a run at a time, as the bytes
    // one by one would be.
    void textRun() {
        const std::size_t end = textRunEnd(input, pos);
        const std::string_view run = input.substr(pos, end - pos);
        pos = end;
        // Taken byte by byte here, because each semicolon ends an entry.
        if (state().colourTable) {
            for (const char c : run)
                textByte(c);
            return;
        }
        groupStart = false;
        if (ignoring())
            return;
        // With one character to skip, "?abc" leaves "abc". A run shorter than the count uses up
        // part of it: 3 to skip and "ab" leaves 1 for what comes next.
        const std::size_t skipped = std::min(run.size(), std::size_t(std::max(pendingSkip, 0)));
        pendingSkip -= int(skipped);
        if (skipped == run.size())
            return;
        if (pendingBytes.empty())
            pendingFormat = state().format;
        pendingBytes.append(run.substr(skipped));
    }

    void textByte(char c) {
        // Source line ends are no text. They return before groupStart is cleared, so \* may stand
        // on the line after its brace.
        if (c == '\r' || c == '\n')
            return;
        groupStart = false;
        if (state().colourTable) {
            if (c == ';' && overflowDepth == 0)
                endColourEntry();
            return;
        }
        byteOfText(c);
    }

    void byteOfText(char c) {
        if (ignoring())
            return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        // One format is enough for all pending bytes, since control words and braces flush before
        // they change it.
        if (pendingBytes.empty())
            pendingFormat = state().format;
        pendingBytes.push_back(c);
    }

    // Bytes are decoded in runs so that a double-byte code page sees lead and trail bytes together.
    void flushBytes() {
        if (pendingBytes.empty())
            return;
        writer.textBytes(pendingBytes, pendingFormat);
        pendingBytes.clear();
    }

    bool consumeSkip() {
        if (pendingSkip <= 0)
            return false;
        --pendingSkip;
        return true;
    }

    void put(QChar c) { writer.character(c, state().format); }

    void skipBinary(int count) {
        const size_t length = size_t(std::max(count, 0));
        // Compares with what is left instead of adding first, so a huge count cannot wrap; it ends
        // the reading at the end of the input.
        pos = length > input.size() - pos ? input.size() : pos + length;
    }

    void colourComponent(std::string_view word, int value) {
        const int component = std::clamp(value, 0, 255);
        if (word == "red")
            entry.red = component;
        else if (word == "green")
            entry.green = component;
        else if (word == "blue")
            entry.blue = component;
        else
            return;
        entryHasComponent = true;
    }

    void endColourEntry() {
        // ";\red255;" gives entry 0 without a colour, the automatic one, and entry 1 as #ff0000,
        // which \cf1 then picks.
        if (colours.size() < kMaxColours)
            colours.push_back(entryHasComponent ? std::optional<Colour>(entry) : std::nullopt);
        entry = Colour{};
        entryHasComponent = false;
    }

    std::string_view input;
    size_t pos = 0;
    // Declared before writer, which is built with a reference to it.
    std::vector<std::optional<Colour>> colours;
    Writer writer;
    // The first state belongs to no group and is never popped, so back() is valid throughout.
    std::vector<GroupState> groups{GroupState{}};
    size_t overflowDepth = 0;
    // Size of the stack where \colortbl was met, by which closeGroup knows the table's own brace;
    // 0 outside a table.
    size_t colourTableDepth = 0;
    // True from an opening brace until something other than a source line end follows.
    bool groupStart = false;
    bool finished = false;
    int pendingSkip = 0;
    std::string pendingBytes;
    Format pendingFormat;
    Colour entry;
    bool entryHasComponent = false;
};

} // namespace

// Looks at the first five bytes only. Empty or shorter text is not RTF, nor is text with a blank
// before the brace.
bool IsRtf(std::string_view text) {
    return text.substr(0, kRtfMagic.size()) == kRtfMagic;
}

QString RtfToHtml(std::string_view rtf) {
    try {
        return RtfReader<HtmlWriter>(rtf).convert();
    } catch (...) {
        // Only allocation can fail here; an empty view is better than a dead program.
        return QString();
    }
}

QString RtfToText(std::string_view rtf) {
    try {
        return RtfReader<TextWriter>(rtf).convert();
    } catch (...) {
        // As in RtfToHtml, a failure gives an empty string, which a caller cannot tell from a
        // document without text.
        return QString();
    }
}

} // namespace zv
