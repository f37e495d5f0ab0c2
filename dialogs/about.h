#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The About box: name, version, credit, contact and the download page.
class TMyAbout : public QDialog {
    Q_OBJECT

public:
    explicit TMyAbout(QWidget* owner = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OKButton = nullptr;

    void Label3Click();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void fitToContents();
    void setLinkColour(const QColor& colour);

    QVBoxLayout* panelRows = nullptr;
    QHBoxLayout* headerRow = nullptr;
    QHBoxLayout* copyrightRow = nullptr;
    QHBoxLayout* commentsRow = nullptr;
    QHBoxLayout* contactRow = nullptr;
    QHBoxLayout* downloadRow = nullptr;
};
