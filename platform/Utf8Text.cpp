#include "Utf8Text.h"

#include "ByteScan.h"
#include "CodePage.h"

#include <QString>
#include <array>
#include <cstdint>

namespace zv::codepage {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

Utf8Char escaped(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Two hex digits are enough because callers pass only what isControl accepts, at most 0x9F:
    // U+0085 becomes \x85.
    return {{'\\', 'x', kHex[(c >> 4) & 0xF], kHex[c & 0xF]}, 4};
}

Utf8Char utf8Of(char16_t unit) {
    if (unit < 0x80)
        return {{char(unit)}, 1};
    // U+00E9 gives C3 A9: the top bits 3 go into the first byte, the low six bits 0x29 into the
    // second.
    if (unit < 0x800)
        return {{char(0xC0 | (unit >> 6)), char(0x80 | (unit & 0x3F))}, 2};
    return {{char(0xE0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3F)), char(0x80 | (unit & 0x3F))}, 3};
}

Utf8Table buildTable(Controls controls) {
    Utf8Table table;
    const auto& unicode = unicodeTable();
    for (std::size_t b = 0; b < table.size(); ++b) {
        const char16_t unit = unicode[b];
        // The test is on the decoded character, so the escape shows its Unicode code, which may
        // differ from the byte.
        table[b] = controls == Controls::Escaped && isControl(unit) ? escaped(unit) : utf8Of(unit);
    }
    return table;
}

} // namespace

const Utf8Table& utf8Table(Controls controls) {
    static const Utf8Table kept = buildTable(Controls::Kept);
    static const Utf8Table escapedControls = buildTable(Controls::Escaped);
    return controls == Controls::Kept ? kept : escapedControls;
}

bool asciiStaysAscii() {
    static const bool stays = [] {
        const auto& unicode = unicodeTable();
        for (std::size_t b = 0; b < 0x80; ++b)
            if (unicode[b] != b)
                return false;
        return true;
    }();
    return stays;
}

void appendUtf8(std::string& out, std::string_view bytes, Controls controls) {
    if (!isSingleByte() || !asciiStaysAscii()) {
        appendUtf8(out, decode(bytes), controls);
        return;
    }
    const Utf8Table& table = utf8Table(controls);
    for (std::size_t from = 0; from < bytes.size();) {
        // The scan gives bytes.size() when nothing more needs the table; the run before the found
        // byte is copied whole.
        const std::size_t special = controls == Controls::Kept
                                        ? bytescan::findHighOr(bytes, from, std::array<char, 0>{})
                                        : bytescan::findUnprintableOr(bytes, from, std::array<char, 0>{});
        out.append(bytes.substr(from, special - from));
        if (special == bytes.size())
            break;
        const Utf8Char& c = table[static_cast<unsigned char>(bytes[special])];
        out.append(c.bytes.data(), c.size);
        // Steps past the one byte just converted, so the loop always advances.
        from = special + 1;
    }
}

void appendUtf8(std::string& out, QStringView text, Controls controls) {
    const QByteArray utf8 = controls == Controls::Kept ? text.toUtf8() : escapeControls(text).toUtf8();
    out.append(utf8.constData(), std::size_t(utf8.size()));
}

QString escapeControls(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c.unicode())) {
            shown += c;
            continue;
        }
        const Utf8Char escape = escaped(c.unicode());
        shown += QLatin1String(escape.bytes.data(), escape.size);
    }
    return shown;
}

} // namespace zv::codepage
