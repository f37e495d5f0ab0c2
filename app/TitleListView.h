#pragma once

#include <QListView>

namespace zv {

// A single-selection list in which the user cannot clear the selection (Ctrl+click on the
// selected row, or a click below the last row, keeps it), so that a list with rows always has
// one selected. Every row is as wide
// as the list: a name too long for it is cut with "..." whatever the rows above it, and shown
// whole in a tooltip.
class TitleListView : public QListView {
public:
    explicit TitleListView(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

} // namespace zv
