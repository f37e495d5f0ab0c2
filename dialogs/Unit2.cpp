#include "Unit2.h"

#include "DialogFrame.h"
#include "widgets/DisplayText.h"
#include "widgets/FormFont.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 314;
constexpr int kClientHeight = 211;

} // namespace

TDlgScript::TDlgScript(QWidget* owner, const QString& titleName, std::string_view script)
    : QDialog(owner, zv::kNoButtonsDialogFlags) {
    setObjectName(QStringLiteral("DlgScript"));
    zv::keepOnScreen(*this);
    setFont(zv::formFont());
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(QCoreApplication::translate("TDlgScript", "Scrip for ") + titleName);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QCoreApplication::translate("TDlgScript", "Script"));
    Memo1->setGeometry(7, 8, 298, 153);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(zv::displayLines(script));
    // Tab moves on to OK, as in the platform's memo; it types no tab.
    Memo1->setTabChangesFocus(true);

    Button1 = new QPushButton(QCoreApplication::translate("TDlgScript", "OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(120, 176, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TDlgScript::Button1Click);
}

void TDlgScript::Button1Click() {
    done(QDialog::Accepted);
}
