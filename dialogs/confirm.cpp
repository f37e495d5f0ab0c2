#include "confirm.h"

#include "DialogLayout.h"
#include "FocusedButton.h"
#include "widgets/FormFont.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The form is laid out by its outer size; the client area is that less a sizeable frame
// (4 pixels each side) and a caption bar of 19 pixels. The question at 8,8, sized to its text;
// Yes at 24,32 and No at 136,32.
constexpr int kOuterWidth = 250;
constexpr int kOuterHeight = 93;
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 19;
constexpr QSize kClientSize(kOuterWidth - 2 * kFrameBorder, kOuterHeight - 2 * kFrameBorder - kCaptionHeight);
constexpr QPoint kScreenPosition(192, 108);
constexpr QMargins kMargins(8, 8, 8, 9);
constexpr int kQuestionGap = 11;
constexpr QMargins kButtonRowMargins(16, 0, 0, 0);
constexpr int kButtonGap = 37;
constexpr QSize kButtonSize(75, 25);

} // namespace

TConfirmDlg::TConfirmDlg(QWidget* owner, const QString& question)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      message(question) {
    setObjectName(QStringLiteral("ConfirmDlg"));
    setWindowTitle(QCoreApplication::translate("TConfirmDlg", "Confirmation"));
    setFont(zv::formFont());
    // Over the window that asks (the dialog centres itself on it, on its screen, when shown);
    // without one, at its designed place.
    if (!owner)
        move(kScreenPosition);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    // Neither button is the default one.
    Button1 = zv::makeAnswerButton(*this, "Button1", QT_TRANSLATE_NOOP("FocusedButton", "Yes"), kYes);
    Button2 = zv::makeAnswerButton(*this, "Button2", QT_TRANSLATE_NOOP("FocusedButton", "No"), kNo);
    setTabOrder(Button1, Button2);
    Button1->setFocus();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kButtonRowMargins);
    buttons->setSpacing(kButtonGap);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(kMargins);
    rows->setSpacing(kQuestionGap);
    rows->addWidget(Label1, 0, Qt::AlignLeft);
    rows->addLayout(buttons);
    // A frame made larger leaves the room below the buttons.
    rows->addStretch(1);
    FormCreate();
}

void TConfirmDlg::FormCreate() {
    Label1->setText(message);
    fitToContents();
}

// At the form font the drawn size, wider where the question needs it; a larger font, another style
// or longer texts make the controls, and with them the dialog, larger. The frame stays sizeable.
void TConfirmDlg::fitToContents() {
    for (QPushButton* button : {Button1, Button2})
        zv::fitButton(*button, kButtonSize);
    resize(zv::sizeForLayout(*this, kClientSize));
    zv::layOutUnshown(*this);
}

void TConfirmDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && layout())
        fitToContents();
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
