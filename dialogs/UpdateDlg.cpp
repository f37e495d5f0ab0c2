#include "UpdateDlg.h"

#include "DialogFrame.h"
#include "DialogLayout.h"
#include "FocusedButton.h"
#include "widgets/FormFont.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// At the form font: the client area 370 x 159; the panel at 8,8, 353 x 113, with the message at
// 8,8 (337 x 97) in it; the four buttons below it at 16, 104, 192 and 280.
constexpr QSize kClientSize(370, 159);
constexpr QMargins kMargins(8, 8, 9, 6);
constexpr QMargins kPanelMargins(8, 8, 8, 8);
constexpr QSize kMessageSize(337, 97);
constexpr int kButtonsGap = 7;
constexpr QMargins kButtonRowMargins(8, 0, 6, 0);
constexpr int kButtonGap = 13;
constexpr QSize kButtonSize(75, 25);
constexpr QPoint kScreenPosition(192, 108);

} // namespace

TTUpdateDlg::TTUpdateDlg(QWidget* owner, const QString& text)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      message(text) {
    setObjectName(QStringLiteral("TUpdateDlg"));
    zv::keepOnScreen(*this);
    setWindowTitle(QCoreApplication::translate("TUpdateDlg", "Database update confirmation"));
    setFont(zv::formFont());
    // Over the window that asks (the dialog centres itself on it, on its screen, when shown);
    // without one, at its designed place.
    if (!owner)
        move(kScreenPosition);

    // No default button: Enter presses whichever button has the focus.
    Button1 = zv::makeAnswerButton(*this, "Button1", QT_TRANSLATE_NOOP("FocusedButton", "Yes"), kYes);
    Button2 =
        zv::makeAnswerButton(*this, "Button2", QT_TRANSLATE_NOOP("FocusedButton", "Yes to All"), kYesToAll);
    Button3 = zv::makeAnswerButton(*this, "Button3", QT_TRANSLATE_NOOP("FocusedButton", "No"), kNo);
    Button4 =
        zv::makeAnswerButton(*this, "Button4", QT_TRANSLATE_NOOP("FocusedButton", "No to All"), kNoToAll);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);

    panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kButtonRowMargins);
    buttons->setSpacing(kButtonGap);
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(kMargins);
    rows->setSpacing(kButtonsGap);
    rows->addWidget(Panel1);
    rows->addLayout(buttons);
    FormCreate();
}

void TTUpdateDlg::FormCreate() {
    Label1->setText(message);
    fitToContents();
}

// The drawn sizes at the form font; a larger font, another style or longer texts make the controls,
// and with them the dialog, larger. The message wraps at the width the buttons leave it.
void TTUpdateDlg::fitToContents() {
    panelLayout->setContentsMargins(zv::insideFrame(*Panel1, kPanelMargins));
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        zv::fitButton(*button, kButtonSize);
    Label1->setMinimumSize(kMessageSize);
    zv::fixSizeToLayout(*this, kClientSize);
    zv::fitWrappedLabel(*Label1, kMessageSize.height());
    zv::fixSizeToLayout(*this, kClientSize);
}

void TTUpdateDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && layout())
        fitToContents();
}

// Esc and the close box mean "don't": "No to All" keeps every held title.
void TTUpdateDlg::reject() {
    // QDialog::reject() would end with 0, which is none of the four answers.
    done(kNoToAll);
}

void TTUpdateDlg::keyPressEvent(QKeyEvent* event) {
    if (zv::pressFocusedButton(*this, *event))
        return;
    // Keys not used above, Esc among them, go to QDialog, which turns Esc into reject().
    QDialog::keyPressEvent(event);
}

void TTUpdateDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts on Yes, so Enter pressed at once answers kYes.
    Button1->setFocus();
}
