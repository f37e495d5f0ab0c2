#pragma once

#include <QListView>

namespace zv {

// A single-selection list in which the user cannot clear the selection (Ctrl+click on the
// selected row keeps it), so that a list with rows always has one selected.
class TitleListView : public QListView {
public:
    explicit TitleListView(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};

} // namespace zv
