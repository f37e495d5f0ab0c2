#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

namespace zv {

// CD number and category as a menu entry's name carries them ("ZV035G").
struct EntryKey {
    std::int32_t cdNumber = 0;
    std::uint8_t category = 0;
};

// Characters 3 to 5 (counted from 1) through StrToInt, character 6 as the category letter:
// "A" application, "G" game, anything else various. Throws EConvertError: the conversion's
// message, or "Range check error" for a name shorter than six characters.
EntryKey DecodeEntryName(std::string_view name);

// Characters 3 to 5 as they are written ("035").
std::string_view CdNumberText(std::string_view name);

// A name is shown with at most this many characters, and "..." when it has more.
constexpr qsizetype kShownNameLength = 64;

// The name as messages and reports show it, its control characters as \xNN.
QString ShownEntryName(std::string_view name);

} // namespace zv
