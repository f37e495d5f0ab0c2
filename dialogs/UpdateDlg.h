#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The question of the import before it replaces titles already held. Results: 1 Yes,
// 2 Yes to All, 3 No, 4 No to All; Esc and the close box give 4.
class TTUpdateDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kYes = 1;
    static constexpr int kYesToAll = 2;
    static constexpr int kNo = 3;
    static constexpr int kNoToAll = 4;

    TTUpdateDlg(QWidget* owner, const QString& text);

    QString message;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;

    void FormCreate();
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitToContents();

    QVBoxLayout* panelLayout = nullptr;
};
