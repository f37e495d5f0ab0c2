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

// The widest the control can grow without moving the edge or centre it keeps.
int roomFor(const QRect& planned, Qt::Alignment alignment, const QRect& bounds) {
    if (alignment.testFlag(Qt::AlignRight))
        return planned.right() - bounds.left() + 1;
    if (alignment.testFlag(Qt::AlignHCenter))
        return 2 * std::min(planned.center().x() - bounds.left(), bounds.right() - planned.center().x()) + 1;
    return bounds.right() - planned.left() + 1;
}

} // namespace

void fitCaption(QWidget& control, Qt::Alignment alignment, const QRect& bounds) {
    // Style sheets and fonts take effect at polish time, and so does the size the text needs.
    control.ensurePolished();
    const QRect planned = control.geometry();
    if (control.sizeHint().width() <= planned.width())
        return;
    const int room = roomFor(planned, alignment, bounds);
    QFont font = control.font();
    int stretch = QFont::Unstretched;
    while (control.sizeHint().width() > room && stretch > kNarrowestStretch) {
        stretch -= kStretchStep;
        font.setStretch(stretch);
        control.setFont(font);
    }
    const int width = std::min(control.sizeHint().width(), bounds.width());
    control.setGeometry(grown(planned, std::max(width, planned.width()), alignment, bounds));
}

} // namespace zv
