/*
 * Builds a pixel-sized font from two family names in order of preference, with a sans-serif hint.
 */
#include "FormFont.h"

#include <QStringList>

namespace zv {

QFont formFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace zv
