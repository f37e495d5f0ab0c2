#pragma once

#include <QString>
#include <cstdint>

namespace zv {

// A title's category as the window shows it: the catalogue's name for it ("Application", "Game",
// "Various", "Unknown") in the user's language. Exports and zvtool keep the catalogue's own.
QString CategoryText(std::uint8_t category);

} // namespace zv
