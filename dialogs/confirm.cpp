#include "confirm.h"

#include "FocusedButton.h"
#include "widgets/FormFont.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The form is laid out by its outer size; the client area is that less a sizeable frame
// (4 pixels each side) and a caption bar of 19 pixels.
constexpr int kOuterWidth = 250;
constexpr int kOuterHeight = 93;
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 19;
constexpr int kClientWidth = kOuterWidth - 2 * kFrameBorder;
constexpr int kClientHeight = kOuterHeight - 2 * kFrameBorder - kCaptionHeight;
constexpr QPoint kScreenPosition(192, 108);
constexpr int kLabelMargin = 8;

} // namespace

TConfirmDlg::TConfirmDlg(QWidget* owner, const QString& question)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      message(question) {
    setObjectName(QStringLiteral("ConfirmDlg"));
    setWindowTitle(QCoreApplication::translate("TConfirmDlg", "Confirmation"));
    setFont(zv::formFont());
    resize(kClientWidth, kClientHeight);
    // Over the window that asks (the dialog centres itself on it, on its screen, when shown);
    // without one, at its designed place.
    if (!owner)
        move(kScreenPosition);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(8, 8);
    // Neither button is the default one.
    Button1 = zv::makeAnswerButton(*this, "Button1", QT_TRANSLATE_NOOP("FocusedButton", "Yes"),
                                   QRect(24, 32, 75, 25), kYes);
    Button2 = zv::makeAnswerButton(*this, "Button2", QT_TRANSLATE_NOOP("FocusedButton", "No"),
                                   QRect(136, 32, 75, 25), kNo);
    setTabOrder(Button1, Button2);
    Button1->setFocus();
    FormCreate();
}

void TConfirmDlg::FormCreate() {
    Label1->setText(message);
    Label1->adjustSize();
    // A fallback font wider than the one the form was laid out for must not cut the question off.
    const int needed = Label1->geometry().right() + 1 + kLabelMargin;
    if (needed > width())
        resize(needed, height());
}

// Esc, the close box and Alt+F4 back out: they answer neither Yes nor No (not No, which would
// throw the unsaved changes away), and what asked does not go on.
void TConfirmDlg::reject() {
    done(kClosed);
}

void TConfirmDlg::keyPressEvent(QKeyEvent* event) {
    if (zv::pressFocusedButton(*this, *event))
        return;
    QDialog::keyPressEvent(event);
}
