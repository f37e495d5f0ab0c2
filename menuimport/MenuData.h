#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zv {

// The largest block text (description or script), line feeds and terminating zero included.
constexpr std::size_t kBlockTextLimit = 64000;

// Splits a payload into its length-prefixed lines (16-bit signed little-endian length, then
// the text). A line ends early at a zero byte. A negative length, or one that runs past the
// payload, ends the splitting. The lines point into the payload and live no longer than it.
std::vector<std::string_view> LinesFromPayload(std::span<const std::uint8_t> payload);

} // namespace zv
