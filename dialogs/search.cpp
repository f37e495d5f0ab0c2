#include "search.h"

#include "widgets/FormFont.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 313;
constexpr int kClientHeight = 102;

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, int left) {
    auto* button = new QPushButton(QCoreApplication::translate("TOKBottomDlg", caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 68, 75, 25);
    return button;
}

} // namespace

TOKBottomDlg::TOKBottomDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QCoreApplication::translate("TOKBottomDlg", "Find Text"));
    setFont(zv::formFont());
    // Without a position of its own the dialog is centred on the screen when shown.
    setFixedSize(kClientWidth, kClientHeight);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel1->setGeometry(8, 8, 297, 49);

    Label1 = new QLabel(QCoreApplication::translate("TOKBottomDlg", "Text to find:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 26);
    Label1->adjustSize();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(88, 24, 209, 21);
    Edit1->setAccessibleName(QCoreApplication::translate("TOKBottomDlg", "Text to find"));
    Label1->setBuddy(Edit1);

    OKBtn = makeButton(this, "OKBtn", QT_TRANSLATE_NOOP("TOKBottomDlg", "OK"), 79);
    OKBtn->setDefault(true);
    CancelBtn = makeButton(this, "CancelBtn", QT_TRANSLATE_NOOP("TOKBottomDlg", "Cancel"), 159);
    setTabOrder(Edit1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        done(kOK);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
}

QString TOKBottomDlg::GetFindText() const {
    return findText;
}

void TOKBottomDlg::SetFindText(const QString& text) {
    findText = text;
}

// Runs on every show: the dialog is kept for the whole run and offers the last text each time,
// selected, so that typing replaces it.
void TOKBottomDlg::FormCreate() {
    Edit1->setText(findText);
    Edit1->selectAll();
    Edit1->setFocus();
}

void TOKBottomDlg::OKBtnClick() {
    findText = Edit1->text();
}

// Esc and the close box cancel.
void TOKBottomDlg::reject() {
    done(kCancel);
}

void TOKBottomDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormCreate();
}
