#include "platform/StrToInt.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Accepted {
    const char* label;
    std::string text;
    std::int32_t value;
};

// The tab row splits its literal before the 9 because \x takes all hex digits that follow: "\x019"
// would be the single byte 0x19. The smallest value is written as -2147483647 - 1 since 2147483648
// does not fit a 32-bit int.
TEST(StrToInt, AcceptsBlanksSignsAndHexPrefixes) {
    const Accepted rows[] = {
        {"plain", "035", 35},
        {"single digit", "7", 7},
        {"leading spaces", "  12", 12},
        {"leading tab and control",
         "\t\x01"
         "9",
         9},
        {"minus", "-5", -5},
        {"plus", "+5", 5},
        {"dollar hex", "$1F", 31},
        {"0x hex", "0x1f", 31},
        {"0X hex", "0X10", 16},
        {"blank then signed hex", " -$10", -16},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", -2147483647 - 1},
        {"largest hex", "$7FFFFFFF", 2147483647},
    };
    for (const auto& row : rows)
        EXPECT_EQ(zv::StrToInt(row.text), row.value) << row.label;
}

struct Refused {
    const char* label;
    std::string text;
    const char* message;
};

TEST(StrToInt, RefusesAnythingElseWithTheConversionMessage) {
    const Refused rows[] = {
        {"empty", "", "'' is not a valid integer value"},
        {"only blanks", "   ", "'   ' is not a valid integer value"},
        {"trailing blank", "12 ", "'12 ' is not a valid integer value"},
        {"letters after", "1a", "'1a' is not a valid integer value"},
        {"letters", "abc", "'abc' is not a valid integer value"},
        {"sign only", "-", "'-' is not a valid integer value"},
        {"prefix only", "$", "'$' is not a valid integer value"},
        {"0x only", "0x", "'0x' is not a valid integer value"},
        {"hex digit without prefix", "1F", "'1F' is not a valid integer value"},
        {"two signs", "--1", "'--1' is not a valid integer value"},
        {"sign after blank after sign", "- 1", "'- 1' is not a valid integer value"},
        {"overflow", "2147483648", "'2147483648' is not a valid integer value"},
        {"underflow", "-2147483649", "'-2147483649' is not a valid integer value"},
        {"hex overflow", "$80000000", "'$80000000' is not a valid integer value"},
        {"many digits", "99999999999999999999999", "'99999999999999999999999' is not a valid integer value"},
        {"code page text", "\xe9t\xe9", "'\u00e9t\u00e9' is not a valid integer value"},
    };
    for (const auto& row : rows) {
        try {
            zv::StrToInt(row.text);
            // Reached only when the call returns a value instead of throwing.
            ADD_FAILURE() << row.label << ": no error";
        } catch (const zv::EConvertError& error) {
            // Inputs are code page bytes and messages are UTF-8, so the last row also proves the
            // decoding: byte E9 must come out as U+00E9.
            EXPECT_EQ(error.text(), QString::fromUtf8(row.message)) << row.label;
        }
    }
}

// An entry name may hold a zero byte or an escape; the message shows the whole text, its control
// characters as \xNN.
TEST(StrToInt, AZeroByteStaysInTheMessageEscaped) {
    try {
        zv::StrToInt(std::string("1\0"
                                 "2",
                                 3));
        ADD_FAILURE() << "no error";
    } catch (const zv::EConvertError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("'1\\x002' is not a valid integer value"));
    }
}

} // namespace
