#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The save question of Exit: Yes gives 1, No gives 2; closed by Esc or its frame it gives 0.
class TConfirmDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;
    static constexpr int kClosed = 0;

    TConfirmDlg(QWidget* owner, const QString& question);

    QString message;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void FormCreate();
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitToContents();
};
