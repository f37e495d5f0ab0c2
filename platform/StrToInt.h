#pragma once

#include <cstdint>
#include <string_view>

namespace zv {

// Strict text-to-integer conversion: blanks before, an optional sign, decimal digits or hex
// digits after "$", "0x" or "0X", nothing after, within 32 bits. Anything else throws
// EConvertError "'<text>' is not a valid integer value" (the text decoded from the code page).
std::int32_t StrToInt(std::string_view text);

} // namespace zv
