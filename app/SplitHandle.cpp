/*
 * Turns left-button mouse events into signals and leaves it to their receiver to move the handle.
 * A press starts the drag, and moves and the release count only while it lasts.
 */
#include "SplitHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace zv {

SplitHandle::SplitHandle(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_Hover);
}

void SplitHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A vertical handle: the splitter itself lies horizontally.
    option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

void SplitHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging = true;
    grabOffset = event->position().toPoint().x();
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging)
        return QWidget::mouseMoveEvent(event);
    // Parent coordinates hold still while the handle moves. Grabbed 4 pixels in, with the pointer
    // now at 199 in the parent, it reports 195, the handle's new left edge.
    emit dragged(mapToParent(event->position().toPoint()).x() - grabOffset);
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    dragging = false;
    emit released();
}

// Starts no drag, so the release that ends a double-click emits no second released().
void SplitHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit resetAsked();
}

} // namespace zv
