#pragma once

#include <QRect>

class QWidget;

namespace zv {

// The layouts were drawn for a narrow font; the platform's font may draw a one-line caption
// wider. The control then grows about the edge (or the centre) its text is aligned to, staying
// within bounds (in its parent's coordinates); a text that still does not fit is drawn narrower.
void fitCaption(QWidget& control, Qt::Alignment alignment, const QRect& bounds);

} // namespace zv
