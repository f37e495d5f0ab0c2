/*
 * Produces repeatable pseudo-random numbers and the made-up texts built from them. Random::next is
 * the source of it all: between reduces it to a range, and TextMaker uses it to pick words and
 * list items, which grow into titles, sentences, descriptions and scripts. Texts are windows-1252
 * bytes, not UTF-8, so one byte is one letter and a cut at any length is valid. Changing a list, a
 * constant or the order of draws changes what a given seed yields.
 */
#include "Random.h"

#include <array>
#include <cctype>

namespace zvgen {

namespace {

// Some words carry windows-1252 letters (0xE9 e acute, 0xFC u umlaut, 0xDF sharp s, 0x99 trade mark).
constexpr std::array<std::string_view, 48> kWords = {"pinball",
                                                     "space",
                                                     "quest",
                                                     "office",
                                                     "paint",
                                                     "sound",
                                                     "editor",
                                                     "chess",
                                                     "racing",
                                                     "castle",
                                                     "dragon",
                                                     "manager",
                                                     "invoice",
                                                     "calendar",
                                                     "fractal",
                                                     "puzzle",
                                                     "tetra",
                                                     "galaxy",
                                                     "ninja",
                                                     "planet",
                                                     "turbo",
                                                     "deluxe",
                                                     "pro",
                                                     "studio",
                                                     "caf\xE9",
                                                     "m\xFC"
                                                     "sic",
                                                     "stra\xDF"
                                                     "e",
                                                     "viewer",
                                                     "player",
                                                     "builder",
                                                     "font",
                                                     "icon",
                                                     "screen",
                                                     "saver",
                                                     "disk",
                                                     "backup",
                                                     "archive",
                                                     "compiler",
                                                     "basic",
                                                     "pascal",
                                                     "modem",
                                                     "fax",
                                                     "mail",
                                                     "network",
                                                     "golf",
                                                     "soccer",
                                                     "tank",
                                                     "Works\x99"};

// The count must match the list: a larger one would still compile and leave empty views at the end
// for subject() to pick.
constexpr std::array<std::string_view, 12> kSubjects = {
    "Arcade",  "Utilities", "Graphics",      "Sound",       "Education", "Strategy",
    "Finance", "Internet",  "Communication", "Programming", "Adventure", "Sports"};

constexpr std::array<std::string_view, 10> kPublishers = {
    "Acme Software",  "Blue Sky Games", "Nordlicht GmbH",       "Soci\xE9t\xE9 Logique",
    "Shareware Inc.", "Pixel Works",    "M\xFCller & S\xF6hne", "Freeware",
    "Orbit Labs",     "Lakeside Ltd"};

constexpr std::array<std::string_view, 6> kSystems = {"DOS", "Win 3.1", "Win95", "Win95/NT", "OS/2", "Win98"};

// Compared only between sentences, so a line can grow longer than this.
constexpr std::size_t kLineLength = 72;

} // namespace

// The splitmix64 step. The odd increment takes state through all 64-bit values before it repeats,
// and the mixing maps different states to different results.
std::uint64_t Random::next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: between(1, 5) adds a remainder of 0 to 4 to 1. high must not be below
// low, since the divisor is the number of values in the range.
int Random::between(int low, int high) {
    return low + int(next() % std::uint64_t(high - low + 1));
}

// The view points into a string literal, so it stays valid for the whole run.
std::string_view TextMaker::word() {
    return kWords[random.next() % kWords.size()];
}

// Adds capitalised words until the target is reached, then cuts to exactly that length, often
// inside a word. minLength must be at least 1, because the last character is looked at.
std::string TextMaker::title(std::size_t minLength, std::size_t maxLength) {
    const std::size_t target = std::size_t(random.between(int(minLength), int(maxLength)));
    std::string text;
    while (text.size() < target) {
        if (!text.empty())
            text += ' ';
        std::string next(word());
        // toupper takes only values in unsigned char's range, and a plain char may be negative.
        next[0] = char(std::toupper(static_cast<unsigned char>(next[0])));
        text += next;
    }
    text.resize(target);
    // Keeps a title from ending in a blank: "Chess Golf" cut to 6 leaves "Chess ", which becomes
    // "ChessX".
    if (text.back() == ' ')
        text.back() = 'X';
    return text;
}

std::string TextMaker::subject() {
    return std::string(kSubjects[random.next() % kSubjects.size()]);
}

std::string TextMaker::publisher() {
    return std::string(kPublishers[random.next() % kPublishers.size()]);
}

std::string TextMaker::os() {
    return std::string(kSystems[random.next() % kSystems.size()]);
}

std::string TextMaker::sentence() {
    std::string text;
    const int words = random.between(4, 14);
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += ' ';
        text += word();
    }
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text + '.';
}

// Adds whole sentences until the target is reached, so the result can run past maxLength by the
// rest of the last sentence and the final newline.
std::string TextMaker::description(std::size_t minLength, std::size_t maxLength) {
    const std::size_t target = std::size_t(random.between(int(minLength), int(maxLength)));
    std::string text;
    std::size_t lineStart = 0;
    while (text.size() < target) {
        // A line of 72 characters still takes another sentence; from 73 on the next one starts a
        // new line. Either a newline or a blank separates two sentences, never both.
        if (text.size() - lineStart > kLineLength) {
            text += '\n';
            lineStart = text.size();
        } else if (!text.empty()) {
            text += ' ';
        }
        text += sentence();
    }
    // The closing newline ends the last line for callers that split the text at newlines.
    return text + '\n';
}

// The lengths apply to the plain description; the header, the title and the escapes come on top.
std::string TextMaker::rtfDescription(std::size_t minLength, std::size_t maxLength) {
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                       "{\\colortbl;\\red0\\green0\\blue160;}\\f0\\fs20 {\\b\\cf1 ";
    text += title(5, 30);
    text += "}\\par ";
    // Bytes from 0x80 up become hex escapes, 0xE9 giving \'e9; masking with 15 keeps the digit
    // index right where char is signed. Backslashes and braces need no escape as long as kWords
    // has none.
    for (const char c : description(minLength, maxLength)) {
        if (c == '\n')
            text += "\\par\n";
        else if (static_cast<unsigned char>(c) >= 0x80)
            text += "\\'" + std::string(1, "0123456789abcdef"[(c >> 4) & 15]) + "0123456789abcdef"[c & 15];
        else
            text += c;
    }
    // Closes the group opened by the first brace of the header.
    return text + "}";
}

// Gives three to seven lines, each ending in a newline: the directory, one to five copies, and the
// setup call.
std::string TextMaker::script() {
    std::string text = "md c:\\zelvador\\" + std::string(word()) + "\n";
    const int lines = random.between(1, 5);
    for (int i = 0; i < lines; ++i)
        text += "copy " + std::string(word()) + ".exe c:\\zelvador\\\n";
    return text + "c:\\zelvador\\setup.exe\n";
}

} // namespace zvgen
