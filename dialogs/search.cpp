#include "search.h"

#include "DialogLayout.h"
#include "widgets/FormFont.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// At the form font: the client area 313 x 102; the bevel at 8,8, 297 x 49, with the caption at
// 8,18 and the edit at 80,16 (209 x 21) in it; the buttons at 79,68 and 159,68, centred below.
constexpr QSize kClientSize(313, 102);
constexpr QMargins kMargins(8, 8, 8, 9);
constexpr QMargins kBevelMargins(8, 16, 8, 12);
// The edit begins this far right of the caption's left edge, or a gap after a longer caption.
constexpr int kCaptionColumn = 72;
constexpr int kCaptionGap = 6;
// The caption's line sits this much lower than the edit's top.
constexpr int kCaptionDrop = 2;
constexpr QSize kEditSize(209, 21);
constexpr int kButtonsGap = 11;
constexpr int kButtonGap = 5;
constexpr QSize kButtonSize(75, 25);

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QCoreApplication::translate("TOKBottomDlg", caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TOKBottomDlg::TOKBottomDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QCoreApplication::translate("TOKBottomDlg", "Find Text"));
    setFont(zv::formFont());

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Label1 = new QLabel(QCoreApplication::translate("TOKBottomDlg", "Text to find:"), Bevel1);
    Label1->setObjectName(QStringLiteral("Label1"));

    Edit1 = new QLineEdit(Bevel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QCoreApplication::translate("TOKBottomDlg", "Text to find"));
    Label1->setBuddy(Edit1);

    OKBtn = makeButton(this, "OKBtn", QT_TRANSLATE_NOOP("TOKBottomDlg", "OK"));
    OKBtn->setDefault(true);
    CancelBtn = makeButton(this, "CancelBtn", QT_TRANSLATE_NOOP("TOKBottomDlg", "Cancel"));
    setTabOrder(Edit1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    captionRow = new QGridLayout(Bevel1);
    captionRow->setSpacing(0);
    auto* caption = new QVBoxLayout;
    caption->setSpacing(0);
    caption->addSpacing(kCaptionDrop);
    caption->addWidget(Label1, 0, Qt::AlignLeft);
    caption->addStretch(1);
    captionRow->addLayout(caption, 0, 0);
    captionRow->addWidget(Edit1, 0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonGap);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(kMargins);
    rows->setSpacing(kButtonsGap);
    rows->addWidget(Bevel1);
    rows->addLayout(buttons);
    // Without a position of its own the dialog is centred on the screen when shown.
    fitToContents();

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        done(kOK);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
}

// The drawn sizes at the form font; a larger font, another style or a longer caption make the
// controls, and with them the dialog, larger.
void TOKBottomDlg::fitToContents() {
    captionRow->setContentsMargins(zv::insideFrame(*Bevel1, kBevelMargins));
    captionRow->setColumnMinimumWidth(0, std::max(kCaptionColumn, Label1->sizeHint().width() + kCaptionGap));
    const QSize edit = zv::grownWithFont(kEditSize, Edit1->font());
    Edit1->setMinimumSize(edit);
    Edit1->setMaximumHeight(edit.height());
    for (QPushButton* button : {OKBtn, CancelBtn})
        zv::fitButton(*button, kButtonSize);
    zv::fixSizeToLayout(*this, kClientSize);
}

void TOKBottomDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && layout())
        fitToContents();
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
