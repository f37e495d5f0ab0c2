#pragma once

#include <QImage>

namespace zvicons {

// The sixteen colours of a classic 16-colour icon, in their usual order.
namespace colour {
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kMaroon = 0xff800000;
inline constexpr QRgb kGreen = 0xff008000;
inline constexpr QRgb kOlive = 0xff808000;
inline constexpr QRgb kNavy = 0xff000080;
inline constexpr QRgb kPurple = 0xff800080;
inline constexpr QRgb kTeal = 0xff008080;
inline constexpr QRgb kSilver = 0xffc0c0c0;
inline constexpr QRgb kGrey = 0xff808080;
inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kLime = 0xff00ff00;
inline constexpr QRgb kYellow = 0xffffff00;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kFuchsia = 0xffff00ff;
inline constexpr QRgb kAqua = 0xff00ffff;
inline constexpr QRgb kWhite = 0xffffffff;
} // namespace colour

// An indexed image of the sixteen colours plus one transparent entry; every pixel takes the
// nearest colour, a pixel less than half opaque becomes transparent.
QImage toSixteenColours(const QImage& picture);

// The greyed picture of a disabled button: the dark parts of the picture drawn in the shadow
// colour over a white copy one pixel (of the design, scale pixels here) down and to the right;
// light parts vanish.
QImage disabledPicture(const QImage& picture, int scale = 1);

} // namespace zvicons
