#pragma once

#include <QDialog>
#include <QString>
#include <string_view>

class QPlainTextEdit;
class QPushButton;

// The script viewer: shows the install script of one title.
class TDlgScript : public QDialog {
    Q_OBJECT

public:
    // script holds the bytes of the script in the catalogue's code page; it stays the caller's.
    TDlgScript(QWidget* owner, const QString& titleName, std::string_view script);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToContents();
};
