#include "RtfWriter.h"

#include "platform/CodePage.h"

namespace zv::rtf {

void ShownCharacters::textBytes(std::string_view bytes, const Format& format) {
    // A run can be the whole document: a writer that is full ends it.
    if (!codepage::isSingleByte()) {
        for (const QChar c : codepage::decode(bytes)) {
            if (full())
                return;
            character(c, format);
        }
        return;
    }
    const auto& unicode = codepage::unicodeTable();
    for (const char byte : bytes) {
        if (full())
            return;
        character(QChar(unicode[static_cast<unsigned char>(byte)]), format);
    }
}

void ShownCharacters::character(QChar c, const Format& format) {
    const char16_t unit = c.unicode();
    if (QChar::isHighSurrogate(unit)) {
        // A second high surrogate in a row means the first has lost its partner, so that one is
        // shown as U+FFFD before the new one takes its place.
        flushSurrogate();
        pendingHigh = unit;
        pendingFormat = format;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (!pendingHigh) {
            shown(QChar(QChar::ReplacementCharacter), format);
            return;
        }
        shown(QChar(*pendingHigh), format);
        shown(c, format);
        pendingHigh.reset();
        return;
    }
    flushSurrogate();
    if (isShown(unit))
        shown(c, format);
}

void ShownCharacters::flushSurrogate() {
    if (!pendingHigh)
        return;
    pendingHigh.reset();
    shown(QChar(QChar::ReplacementCharacter), pendingFormat);
}

} // namespace zv::rtf
