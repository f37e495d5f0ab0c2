#pragma once

#include <QFileDialog>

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
};

} // namespace zv
