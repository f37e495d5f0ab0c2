#pragma once

#include <QWidget>

namespace zv {

// The handle between the title list and the right-hand side: dragged, it tells where the user
// wants the split (in its parent's coordinates); a double-click asks for the default split.
class SplitHandle : public QWidget {
    Q_OBJECT

public:
    explicit SplitHandle(QWidget* parent);

signals:
    void dragged(int x);
    void released();
    void resetAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Where in the handle it was grabbed, so that it does not jump under the pointer.
    int grabOffset = 0;
    bool dragging = false;
};

} // namespace zv
