#pragma once

#include <QSize>

class QFont;
class QWidget;

namespace zv {

// The layouts were drawn for a narrow font; the platform's font may draw a one-line caption wider
// than it was drawn. It grows into the room its row has at the drawn size; beyond that it is drawn
// narrower, down to three quarters, so that the layout keeps its drawn size. A text that needs
// still more keeps its font and grows to its own width, and the layout with it. Gives the control
// the font and the least size (at least the drawn one) that its layout then keeps.
void fitCaption(QWidget& control, const QFont& font, const QSize& drawn, int room);

} // namespace zv
