#include "UpdateDlg.h"

#include "FocusedButton.h"
#include "app/FormFont.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 370;
constexpr int kClientHeight = 159;
constexpr QPoint kScreenPosition(192, 108);

QPushButton* makeButton(TTUpdateDlg* dialog, const char* name, const char* caption, int left, int result) {
    auto* button = new QPushButton(QString::fromLatin1(caption), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 128, 75, 25);
    // No default button: Enter presses whichever button has the focus.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return button;
}

} // namespace

TTUpdateDlg::TTUpdateDlg(QWidget* owner, const QString& text)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      message(text) {
    setObjectName(QStringLiteral("TUpdateDlg"));
    setWindowTitle(QStringLiteral("Database update confirmation"));
    setFont(zv::formFont());
    setFixedSize(kClientWidth, kClientHeight);
    move(kScreenPosition);

    Button1 = makeButton(this, "Button1", "Yes", 16, kYes);
    Button2 = makeButton(this, "Button2", "Yes to All", 104, kYesToAll);
    Button3 = makeButton(this, "Button3", "No", 192, kNo);
    Button4 = makeButton(this, "Button4", "No to All", 280, kNoToAll);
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

// Esc and the close box count as "Yes to All".
void TTUpdateDlg::reject() {
    done(kYesToAll);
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
