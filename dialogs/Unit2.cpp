#include "Unit2.h"

#include "DialogFrame.h"
#include "DialogLayout.h"
#include "widgets/DisplayText.h"
#include "widgets/FormFont.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// At the form font: the client area 314 x 211; the script at 7,8 (298 x 153); OK at 120,176
// (75 x 25), centred on the client area rather than on the script, which sits off-centre.
constexpr QSize kClientSize(314, 211);
constexpr QMargins kMargins(7, 8, 9, 10);
constexpr QSize kScriptSize(298, 153);
constexpr int kButtonGap = 15;
constexpr QMargins kButtonRowMargins(3, 0, 0, 0);
constexpr QSize kButtonSize(75, 25);

} // namespace

TDlgScript::TDlgScript(QWidget* owner, const QString& titleName, std::string_view script)
    : QDialog(owner, zv::kNoButtonsDialogFlags) {
    setObjectName(QStringLiteral("DlgScript"));
    zv::keepOnScreen(*this);
    setFont(zv::formFont());
    setWindowTitle(QCoreApplication::translate("TDlgScript", "Scrip for ") + titleName);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QCoreApplication::translate("TDlgScript", "Script"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(zv::displayLines(script));
    // Tab moves on to OK, as in the platform's memo; it types no tab.
    Memo1->setTabChangesFocus(true);

    Button1 = new QPushButton(QCoreApplication::translate("TDlgScript", "OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TDlgScript::Button1Click);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(kButtonRowMargins);
    buttonRow->addWidget(Button1, 0, Qt::AlignHCenter);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(kMargins);
    rows->setSpacing(kButtonGap);
    rows->addWidget(Memo1);
    rows->addLayout(buttonRow);
    fitToContents();
}

void TDlgScript::Button1Click() {
    done(QDialog::Accepted);
}

// The drawn sizes at the form font; a larger font shows as many lines of the script in a larger
// view, and a longer caption makes OK wider.
void TDlgScript::fitToContents() {
    Memo1->setMinimumSize(zv::grownWithFont(kScriptSize, Memo1->font()));
    zv::fitButton(*Button1, kButtonSize);
    zv::fixSizeToLayout(*this, kClientSize);
}

void TDlgScript::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && layout())
        fitToContents();
}
