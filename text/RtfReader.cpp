#include "RtfWriter.h"

#include "Rtf.h"
#include "platform/ByteScan.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::rtf {

namespace {

// Deeper groups are skipped whole: no real document nests this far, and the stack stays small.
constexpr size_t kMaxGroupDepth = 1000;
// RTF allows 32 letters in a control word; longer ones are read to their end but match nothing.
constexpr size_t kMaxWordLength = 32;
// Parameters saturate instead of overflowing.
constexpr int64_t kMaxParameter = 2147483647;
constexpr int kMaxFontHalfPoints = 3276;
constexpr int kMaxUnicodeSkip = 16;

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

// The state a group inherits and loses again at its closing brace. openGroup() copies it whole, so
// a group inside a skipped group or a colour table is skipped or part of the table too.
struct GroupState {
    Format format;
    int unicodeSkip = 1;
    bool skipped = false;
    bool colourTable = false;
};

// Plain ASCII ranges: unlike std::isalpha, this does not depend on the locale and takes a negative
// char.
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

bool isSkippedDestination(std::string_view word) {
    return std::binary_search(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word);
}

// Where the text that starts at from ends: at a group brace, a control or a source line end.
std::size_t textRunEnd(std::string_view text, std::size_t from) {
    // Must hold only bytes that read() handles itself: any other would give an empty run, and
    // read() would never get past it.
    static constexpr std::array<char, 5> kSpecial = {'{', '}', '\\', '\r', '\n'};
    return bytescan::findFirstOf(text, from, kSpecial);
}

// Good for one document, as the position and group stack are not reset. The input is only viewed,
// so its bytes must outlive the reader.
class Reader {
public:
    Reader(std::string_view rtf, RtfWriter& writer) : input(rtf), writer(writer) {}

    void read() {
        while (pos < input.size() && !finished && !writer.full()) {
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
                textRun();
            }
        }
        flushBytes();
    }

private:
    GroupState& state() { return groups.back(); }

    bool ignoring() const { return overflowDepth > 0 || groups.back().skipped; }

    void openGroup() {
        flushBytes();
        pendingSkip = 0;
        // The stack starts with a base state, so 999 nested groups are stored and the next brace
        // is only counted. Braces inside that group are counted too, which lets closeGroup() pair
        // them off before it pops a stored group.
        if (overflowDepth > 0 || groups.size() >= kMaxGroupDepth) {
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
        // Groups nested in the table make the stack taller than colourTableDepth, so only the end
        // of the group that held \colortbl matches. A last entry with components but no semicolon
        // is still reported.
        if (groups.size() == colourTableDepth) {
            if (entryHasComponent)
                endColourEntry();
            colourTableDepth = 0;
        }
        // The base state is never popped, which keeps groups.back() valid. A closing brace before
        // any opening one also ends the document.
        if (groups.size() <= 1) {
            finished = true; // the outermost group has ended: so has the document
            return;
        }
        groups.pop_back();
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
        // \'hh is a byte of text and joins the buffered run without a flush, since a double-byte
        // character may be spread over two such escapes.
        if (c == '\'') {
            hexByte();
            return;
        }
        flushBytes();
        // \* counts only as the first thing in a group, where it hides the whole group whatever
        // word follows.
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c == '*') {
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
        // An escaped line end is a paragraph end. After backslash, CR, LF the LF goes to
        // textByte(), which drops it, so only one paragraph ends.
        case '\r':
        case '\n':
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
        // A word that is too long becomes empty and matches no name below, but its parameter is
        // still read.
        const std::string_view word =
            pos - start <= kMaxWordLength ? input.substr(start, pos - start) : std::string_view();
        std::optional<int> parameter = readParameter();
        if (pos < input.size() && input[pos] == ' ')
            ++pos;
        flushBytes();
        groupStart = false;
        // Tested before ignoring(): binary data may contain braces, which would upset the group
        // count even inside a skipped group.
        if (word == "bin") {
            skipBinary(parameter.value_or(0));
            return;
        }
        if (ignoring())
            return;
        // Hides the rest of this group, wherever in it the word stands, along with the groups
        // opened inside it.
        if (isSkippedDestination(word)) {
            state().skipped = true;
            return;
        }
        if (word == "colortbl") {
            state().colourTable = true;
            colourTableDepth = groups.size();
            return;
        }
        if (state().colourTable) {
            colourComponent(word, parameter.value_or(0));
            return;
        }
        if (word == "u") {
            unicodeCharacter(parameter.value_or(0));
            return;
        }
        if (consumeSkip())
            return;
        apply(word, parameter);
    }

    std::optional<int> readParameter() {
        bool negative = false;
        // A minus belongs to the word only when a digit follows; in \b-x it stays in the text.
        if (pos + 1 < input.size() && input[pos] == '-' && isDigit(input[pos + 1])) {
            negative = true;
            ++pos;
        }
        if (pos >= input.size() || !isDigit(input[pos]))
            return std::nullopt;
        int64_t value = 0;
        while (pos < input.size() && isDigit(input[pos])) {
            // Capped after each digit, so the value before a multiplication is at most 2147483647:
            // ten times that plus 9 fits in 64 bits, and the result fits in int with either sign.
            value = std::min(kMaxParameter, value * 10 + (input[pos] - '0'));
            ++pos;
        }
        return int(negative ? -value : value);
    }

    void apply(std::string_view word, std::optional<int> parameter) {
        Format& format = state().format;
        // A toggle without a parameter switches on: \b and \b1 give bold, \b0 ends it.
        const bool on = parameter.value_or(1) != 0;
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            writer.paragraphEnd();
        } else if (word == "line") {
            writer.lineBreak();
        } else if (word == "tab" || word == "cell") {
            put(QChar(u'\t'));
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
        if (state().colourTable) {
            for (const char c : run)
                textByte(c);
            return;
        }
        groupStart = false;
        if (ignoring())
            return;
        // The fallback may end inside the run: with one character to drop, "?abc" leaves "abc". A
        // run shorter than the count is used up and the remainder carries over.
        const std::size_t skipped = std::min(run.size(), std::size_t(std::max(pendingSkip, 0)));
        pendingSkip -= int(skipped);
        if (skipped == run.size())
            return;
        if (pendingBytes.empty())
            pendingFormat = state().format;
        pendingBytes.append(run.substr(skipped));
    }

    void textByte(char c) {
        if (c == '\r' || c == '\n')
            return;
        groupStart = false;
        if (state().colourTable) {
            // state() is the last stored group, so a semicolon in a group that is only counted has
            // to be kept out here.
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
        if (pendingBytes.empty())
            pendingFormat = state().format;
        pendingBytes.push_back(c);
    }

    // Bytes are decoded in runs so that a double-byte code page sees lead and trail bytes together.
    void flushBytes() {
        if (pendingBytes.empty())
            return;
        // pendingFormat was taken with the run's first byte and holds for all of it, because
        // control words and braces flush before they change the state.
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
        // pos never exceeds input.size(), so the subtraction cannot wrap, while pos + length
        // might. A count past the end moves to the end of the input, and a negative one skips
        // nothing.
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

    // Entries are told apart by order alone: {\colortbl;\red255;} reports none and then red, so
    // \cf1 means red.
    void endColourEntry() {
        writer.colourEntry(entryHasComponent ? std::optional<Colour>(entry) : std::nullopt);
        entry = Colour{};
        entryHasComponent = false;
    }

    std::string_view input;
    size_t pos = 0;
    RtfWriter& writer;
    std::vector<GroupState> groups{GroupState{}};
    size_t overflowDepth = 0;
    size_t colourTableDepth = 0;
    bool groupStart = false;
    bool finished = false;
    int pendingSkip = 0;
    std::string pendingBytes;
    Format pendingFormat;
    Colour entry;
    bool entryHasComponent = false;
};

} // namespace

// substr() gives a shorter piece for text under five bytes, which then compares unequal. The
// version digit is not looked at.
bool isRtf(std::string_view text) {
    return text.substr(0, kRtfMagic.size()) == kRtfMagic;
}

void read(std::string_view rtf, RtfWriter& writer) {
    Reader(rtf, writer).read();
}

} // namespace zv::rtf
