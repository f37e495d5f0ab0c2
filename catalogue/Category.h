#pragma once

#include <cstdint>

namespace zv {

// Category codes of a title.
enum : std::uint8_t { kCategoryApplication = 1, kCategoryGame = 2, kCategoryVarious = 3 };

} // namespace zv
