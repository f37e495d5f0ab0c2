#include "Palette.h"

#include <QList>
#include <array>

namespace zvicons {
namespace {

// The position in this array is the index stored in the image, so the colour table must keep the
// same order.
constexpr std::array<QRgb, 16> kColours = {colour::kBlack, colour::kMaroon,  colour::kGreen, colour::kOlive,
                                           colour::kNavy,  colour::kPurple,  colour::kTeal,  colour::kSilver,
                                           colour::kGrey,  colour::kRed,     colour::kLime,  colour::kYellow,
                                           colour::kBlue,  colour::kFuchsia, colour::kAqua,  colour::kWhite};
constexpr int kTransparentIndex = static_cast<int>(kColours.size());
constexpr int kHalfOpaque = 128;
// Below this brightness a pixel belongs to the outline of the disabled picture.
constexpr int kDarkLimit = 160;

// Squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits an
// int.
int distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

int nearestIndex(QRgb pixel) {
    int best = 0;
    for (int i = 1; i < kTransparentIndex; ++i) {
        // On a tie the lower index stays: for 64,64,64 black and grey are both 12288 away, and
        // black at index 0 wins.
        if (distance(pixel, kColours[i]) < distance(pixel, kColours[best]))
            best = i;
    }
    return best;
}

bool isDark(QRgb pixel) {
    return qAlpha(pixel) >= kHalfOpaque && qGray(pixel) < kDarkLimit;
}

} // namespace

QImage toSixteenColours(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    QList<QRgb> table(kColours.begin(), kColours.end());
    // Appended last so that it lands at kTransparentIndex, 16.
    table.append(qRgba(0, 0, 0, 0));
    indexed.setColorTable(table);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            indexed.setPixel(x, y, qAlpha(pixel) < kHalfOpaque ? kTransparentIndex : nearestIndex(pixel));
        }
    }
    return indexed;
}

QImage disabledPicture(const QImage& picture, int scale) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage greyed(source.size(), QImage::Format_ARGB32);
    greyed.fill(Qt::transparent);
    const int width = source.width();
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isDark(source.pixel(x, y)) && x + scale < width && y + scale < height)
                greyed.setPixel(x + scale, y + scale, colour::kWhite);
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isDark(source.pixel(x, y)))
                greyed.setPixel(x, y, colour::kGrey);
        }
    }
    return toSixteenColours(greyed);
}

} // namespace zvicons
