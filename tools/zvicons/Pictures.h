#pragma once

#include <QImage>

namespace zvicons {

inline constexpr int kToolPictureSize = 20;
inline constexpr int kIconDesignSize = 32;

// The program icon: a compact disc with a "Z" over it, drawn on a 32-pixel design grid and
// scaled to size; smooth edges only for the larger desktop sizes.
QImage programIcon(int size, bool smooth);

// The tool button pictures, 20 x 20, in full colour.
QImage openPicture();
QImage savePicture();
QImage exitPicture();

} // namespace zvicons
