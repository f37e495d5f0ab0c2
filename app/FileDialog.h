#pragma once

#include <QFileDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>

class QCompleter;

namespace zv {

// The window's common file dialog: Qt's own, which refuses a name whose folder does not exist
// (the path must exist, as in the platform's dialogs) and takes its name-completion list away
// with it when it closes.
class FileDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit FileDialog(QWidget* parent);

    // Asked on OK about the chosen file: a text refuses it (shown in a box, the dialog stays
    // open), an empty one lets it through. None by default.
    using AcceptCheck = std::function<QString(const QString& path)>;
    void setAcceptCheck(AcceptCheck check) { acceptCheck = std::move(check); }

    // For opening, a chosen file that is not there may be there with its suffix in another case.
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The completers done() cut off from their edits, given back when the dialog shows again.
    QList<QPair<QPointer<QCompleter>, QPointer<QWidget>>> detachedCompleters;
    AcceptCheck acceptCheck;
};

} // namespace zv
