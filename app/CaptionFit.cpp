/*
 * Makes room for a caption whose size hint is wider than the control's planned rectangle. The font
 * is condensed first if even the full bounds are too narrow; then the control is widened according
 * to its alignment and shifted back inside the bounds.
 */
#include "CaptionFit.h"

#include <QFont>
#include <QWidget>
#include <algorithm>

namespace zv {

namespace {

constexpr int kNarrowestStretch = 75; // percent of the font's own width
constexpr int kStretchStep = 5;

QRect grown(const QRect& planned, int width, Qt::Alignment alignment, const QRect& bounds) {
    QRect geometry = planned;
    // QRect's right edge is inclusive, hence the + 1: left 10 and width 20, grown to 30, gives
    // left 0 and still ends at 29.
    if (alignment.testFlag(Qt::AlignRight))
        geometry.setLeft(planned.right() + 1 - width);
    else if (alignment.testFlag(Qt::AlignHCenter))
        geometry = QRect(planned.center().x() + 1 - (width + 1) / 2, planned.y(), width, planned.height());
    else
        geometry.setWidth(width);
    // Shift back inside the bounds rather than cut.
    if (geometry.right() > bounds.right())
        geometry.moveRight(bounds.right());
    if (geometry.left() < bounds.left())
        geometry.moveLeft(bounds.left());
    return geometry;
}

} // namespace

void fitCaption(QWidget& control, Qt::Alignment alignment, const QRect& bounds) {
    const QRect planned = control.geometry();
    if (control.sizeHint().width() <= planned.width())
        return;
    QFont font = control.font();
    int stretch = QFont::Unstretched;
    // From 100 down to 75 this takes at most five steps.
    while (control.sizeHint().width() > bounds.width() && stretch > kNarrowestStretch) {
        stretch -= kStretchStep;
        font.setStretch(stretch);
        control.setFont(font);
    }
    const int width = std::min(control.sizeHint().width(), bounds.width());
    control.setGeometry(grown(planned, std::max(width, planned.width()), alignment, bounds));
}

} // namespace zv
