#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The Find Text dialog: OK (1) hands back the edit's text, Cancel and every other way out (2)
// leave the text as it was.
class TOKBottomDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kOK = 1;
    static constexpr int kCancel = 2;

    explicit TOKBottomDlg(QWidget* owner = nullptr);

    virtual QString GetFindText() const;
    virtual void SetFindText(const QString& text);

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormCreate();
    void OKBtnClick();
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitToContents();

    QString findText;
    QGridLayout* captionRow = nullptr;
};
