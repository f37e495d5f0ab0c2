#pragma once

#include <QFont>

namespace zv {

// The forms' font: "MS Sans Serif" at 11 pixels (8 points on a 96 dpi screen), the platform's
// sans-serif where it is missing. Pixels, not points, because the layouts are in pixels.
QFont formFont(int pixelSize = 11);

} // namespace zv
