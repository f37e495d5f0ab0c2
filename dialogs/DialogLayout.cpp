#include "DialogLayout.h"

#include "widgets/FormFont.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace zv {

namespace {

// The sizes a layout keeps are stale once its controls' least sizes changed: forgotten, the
// innermost first, in the layouts inside it and in those of the frames it holds.
void forgetSizes(QLayout& layout) {
    for (int i = 0; QLayoutItem* item = layout.itemAt(i); ++i) {
        if (QLayout* inner = item->layout()) {
            forgetSizes(*inner);
        } else if (QWidget* widget = item->widget(); widget && widget->layout()) {
            forgetSizes(*widget->layout());
            widget->updateGeometry();
        }
        item->invalidate();
    }
    layout.invalidate();
}

} // namespace

QSize grownWithFont(const QSize& drawn, const QFont& font) {
    const int formLine = QFontMetrics(formFont()).height();
    const int line = QFontMetrics(font).height();
    if (line <= formLine || formLine <= 0)
        return drawn;
    return {drawn.width() * line / formLine, drawn.height() * line / formLine};
}

void fitButton(QPushButton& button, const QSize& drawn) {
    button.ensurePolished();
    const QStyle* style = button.style();
    const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    const QSize caption = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    // Fixed: the layout would otherwise give it the style's preferred width where it has room.
    button.setFixedSize(drawn.expandedTo(QSize(caption.width() + margins, button.sizeHint().height())));
}

void fitLabel(QLabel& label, const QSize& drawn) {
    label.ensurePolished();
    label.setMinimumSize(drawn.expandedTo(label.sizeHint()));
}

void fitWrappedLabel(QLabel& label, int drawnHeight) {
    label.setMinimumHeight(std::max(drawnHeight, label.heightForWidth(label.width())));
}

QMargins insideFrame(const QWidget& frame, const QMargins& drawn) {
    const QMargins line = frame.contentsMargins();
    return {std::max(0, drawn.left() - line.left()), std::max(0, drawn.top() - line.top()),
            std::max(0, drawn.right() - line.right()), std::max(0, drawn.bottom() - line.bottom())};
}

QSize sizeForLayout(QDialog& dialog, const QSize& drawn) {
    QLayout* layout = dialog.layout();
    forgetSizes(*layout);
    QSize size = drawn.expandedTo(layout->totalMinimumSize());
    // Before it is shown, a dialog has neither a screen nor a frame of its own yet: it comes up over
    // its owner, in a frame like the owner's.
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QWidget& placed = dialog.windowHandle() || !owner ? static_cast<const QWidget&>(dialog) : *owner;
    if (const QScreen* screen = placed.screen()) {
        const QSize frame = placed.frameGeometry().size() - placed.geometry().size();
        size = size.boundedTo(screen->availableGeometry().size() - frame);
    }
    return size;
}

void fixSizeToLayout(QDialog& dialog, const QSize& drawn) {
    dialog.setFixedSize(sizeForLayout(dialog, drawn));
    layOutUnshown(dialog);
}

void layOutUnshown(QWidget& window) {
    // Parents first, so that each layout works in its widget's final size.
    QList<QWidget*> widgets{&window};
    widgets += window.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        QLayout* layout = widget->layout();
        if (!layout || widget->window() != &window)
            continue;
        layout->activate();
        layout->setGeometry(widget->contentsRect());
    }
}

} // namespace zv
