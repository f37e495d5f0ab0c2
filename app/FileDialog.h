#pragma once

#include <QFileDialog>
#include <QList>
#include <QPair>
#include <QPointer>

class QCompleter;

namespace zv {

// The window's common file dialog: Qt's own, which refuses a name whose folder does not exist
// (the path must exist, as in the platform's dialogs) and takes its name-completion list away
// with it when it closes.
class FileDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit FileDialog(QWidget* parent);

    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The completers done() cut off from their edits, given back when the dialog shows again.
    QList<QPair<QPointer<QCompleter>, QPointer<QWidget>>> detachedCompleters;
};

} // namespace zv
