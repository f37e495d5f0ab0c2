#include "UpdateDlg.h"

#include "DialogFrame.h"
#include "FocusedButton.h"
#include "widgets/FormFont.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 370;
constexpr int kClientHeight = 159;
constexpr QPoint kScreenPosition(192, 108);

QRect buttonAt(int left) {
    return QRect(left, 128, 75, 25);
}

} // namespace

TTUpdateDlg::TTUpdateDlg(QWidget* owner, const QString& text)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      message(text) {
    setObjectName(QStringLiteral("TUpdateDlg"));
    zv::keepOnScreen(*this);
    setWindowTitle(QCoreApplication::translate("TUpdateDlg", "Database update confirmation"));
    setFont(zv::formFont());
    setFixedSize(kClientWidth, kClientHeight);
    // Over the window that asks (the dialog centres itself on it, on its screen, when shown);
    // without one, at its designed place.
    if (!owner)
        move(kScreenPosition);

    // No default button: Enter presses whichever button has the focus.
    Button1 =
        zv::makeAnswerButton(*this, "Button1", QT_TRANSLATE_NOOP("FocusedButton", "Yes"), buttonAt(16), kYes);
    Button2 = zv::makeAnswerButton(*this, "Button2", QT_TRANSLATE_NOOP("FocusedButton", "Yes to All"),
                                   buttonAt(104), kYesToAll);
    Button3 =
        zv::makeAnswerButton(*this, "Button3", QT_TRANSLATE_NOOP("FocusedButton", "No"), buttonAt(192), kNo);
    Button4 = zv::makeAnswerButton(*this, "Button4", QT_TRANSLATE_NOOP("FocusedButton", "No to All"),
                                   buttonAt(280), kNoToAll);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 353, 113);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 337, 97);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    FormCreate();
}

void TTUpdateDlg::FormCreate() {
    Label1->setText(message);
}

// Esc and the close box mean "don't": "No to All" keeps every held title.
void TTUpdateDlg::reject() {
    done(kNoToAll);
}

void TTUpdateDlg::keyPressEvent(QKeyEvent* event) {
    if (zv::pressFocusedButton(*this, *event))
        return;
    QDialog::keyPressEvent(event);
}

void TTUpdateDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Button1->setFocus();
}
