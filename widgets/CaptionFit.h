#pragma once

#include <QSize>

class QFont;
class QWidget;

namespace zv {

// The layouts were drawn for a narrow font; the platform's font may draw a one-line caption wider
// than it was drawn. Drawn narrower, down to three quarters, it keeps its drawn width; a text that
// needs more than that keeps its font and grows to its own width. Gives the control the font and
// the least size (at least the drawn one) that its layout then keeps.
void fitCaption(QWidget& control, const QFont& font, const QSize& drawn);

} // namespace zv
