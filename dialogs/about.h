/*
 * Declares a dialog that exposes its child widgets as public pointers, null until assigned.
 */
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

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
    // A QLabel emits no clicked signal; a mouse click on one arrives as an event, which an
    // installed filter sees before the label does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkColour(const QColor& colour);
};
