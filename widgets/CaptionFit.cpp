#include "CaptionFit.h"

#include <QFont>
#include <QWidget>

namespace zv {

namespace {

constexpr int kNarrowestStretch = 75; // percent of the font's own width
constexpr int kStretchStep = 5;

} // namespace

void fitCaption(QWidget& control, const QFont& font, const QSize& drawn, int room) {
    // Style sheets and fonts take effect at polish time, and so does the size the text needs.
    control.ensurePolished();
    control.setFont(font);
    if (control.sizeHint().width() > room) {
        QFont narrower = font;
        int stretch = QFont::Unstretched;
        while (control.sizeHint().width() > room && stretch > kNarrowestStretch) {
            stretch -= kStretchStep;
            narrower.setStretch(stretch);
            control.setFont(narrower);
        }
        // Too long to keep its width anyway: drawn at its own width, not squeezed as well.
        if (control.sizeHint().width() > room)
            control.setFont(font);
    }
    control.setMinimumSize(drawn.expandedTo(control.sizeHint()));
}

} // namespace zv
