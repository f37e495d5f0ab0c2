#include "StrToInt.h"

#include "CodePage.h"
#include "Errors.h"
#include "Utf8Text.h"

#include <QCoreApplication>
#include <limits>

namespace zv {

namespace {

// Magnitudes beyond this cannot be a 32-bit value with either sign; stop accumulating there.
constexpr std::uint64_t kMagnitudeLimit = std::uint64_t(std::numeric_limits<std::int32_t>::max()) + 1;

[[noreturn]] void fail(std::string_view text) {
    throw EConvertError(QCoreApplication::translate("Conversion", "'%1' is not a valid integer value")
                            .arg(codepage::escapeControls(codepage::decode(text))));
}

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value;
}

} // namespace

std::int32_t StrToInt(std::string_view text) {
    std::size_t at = 0;
    // The cast keeps bytes from 0x80 up from turning negative, and so counting as blanks, where
    // char is signed.
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x20)
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    } else if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    // Catches empty and blank texts as well as a bare "-", "$" or "0x".
    if (at == text.size())
        fail(text);
    std::uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at], base);
        if (digit < 0)
            fail(text);
        // Cannot overflow: the magnitude is at most 2^31 before this step, and 16 times that plus
        // 15 fits easily.
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
        if (magnitude > kMagnitudeLimit)
            fail(text);
    }
    // 2147483648 is valid only with a minus. "$FFFFFFFF" has already failed above and does not
    // become -1.
    if (!negative && magnitude == kMagnitudeLimit)
        fail(text);
    return negative ? std::int32_t(-std::int64_t(magnitude)) : std::int32_t(magnitude);
}

} // namespace zv
