#pragma once

#include <QImage>

namespace zvicons {

inline constexpr int kToolPictureSize = 20;
inline constexpr int kIconDesignSize = 32;

// The program icon: a compact disc with a "Z" over it, drawn on a 32-pixel design grid and
// scaled to size; smooth edges only for the larger desktop sizes.
QImage programIcon(int size, bool smooth);

// The tool button pictures, 20 x 20 times scale (2 for screens of twice the density), in the
// sixteen colours.
QImage openPicture(int scale = 1);
QImage savePicture(int scale = 1);
QImage exitPicture(int scale = 1);

// The program icon as an SVG document, the same shapes on the same 32-pixel grid.
QByteArray programIconSvg();

} // namespace zvicons
