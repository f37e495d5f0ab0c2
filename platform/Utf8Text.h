#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Texts of the catalogue written out as UTF-8 (the spreadsheet export, zvtool's lines) straight
// from the code page, without a detour through UTF-16 for single-byte code pages.
namespace zv::codepage {

enum class Controls {
    Kept,
    // Every control character (C0, DEL, and C1 as decoded: U+0080 to U+009F) written as \xNN of
    // its code, so that one text stays one line and cannot drive a terminal.
    Escaped,
};

// One character in UTF-8, or its escape.
struct Utf8Char {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
};

// For a single-byte code page: byte -> its character in UTF-8 (none of them is a surrogate),
// built once.
using Utf8Table = std::array<Utf8Char, 256>;
const Utf8Table& utf8Table(Controls controls);

// For a single-byte code page: whether every ASCII byte is its own character (a national variant
// of ASCII is not), so that ASCII runs can be copied as they are.
bool asciiStaysAscii();

// Appends bytes in the code page as UTF-8; runs of printable ASCII are copied as they are.
void appendUtf8(std::string& out, std::string_view bytes, Controls controls);

// Appends a decoded text as UTF-8.
void appendUtf8(std::string& out, QStringView text, Controls controls);

// The text with every control character written as \xNN, as Controls::Escaped writes it: for
// messages that quote a name, a path or a value from a file.
QString escapeControls(QStringView text);

} // namespace zv::codepage
