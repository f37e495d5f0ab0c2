#include "about.h"

#include "DialogFrame.h"
#include "widgets/AboutText.h"
#include "widgets/AccessibleRole.h"
#include "widgets/AppInfo.h"
#include "widgets/CaptionFit.h"
#include "widgets/FormFont.h"
#include "widgets/UrlOpener.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kClientWidth = 297;
constexpr int kClientHeight = 208;
constexpr int kPanelWidth = 281;
constexpr int kTitlePixels = 13;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

TMyAbout::TMyAbout(QWidget* owner) : QDialog(owner, zv::kNoButtonsDialogFlags | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MyAbout"));
    zv::keepOnScreen(*this);
    setWindowTitle(QCoreApplication::translate("TMyAbout", "About Zelvador Database"));
    setFont(zv::formFont());
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, kPanelWidth, 153);

    Image1 = makeLabel(Panel1, "Image1", QString(), QRect(56, 16, 33, 33));
    Image1->setScaledContents(true);
    const QPixmap icon(QString::fromLatin1(zv::appinfo::kIconPath));
    if (!icon.isNull())
        Image1->setPixmap(icon);

    ProductName =
        makeLabel(Panel1, "ProductName", QString::fromUtf8(zv::appinfo::kTitle), QRect(96, 16, 126, 16));
    QFont titleFont = zv::formFont(kTitlePixels);
    titleFont.setBold(true);
    ProductName->setFont(titleFont);

    Version = makeLabel(Panel1, "Version",
                        QCoreApplication::translate("TMyAbout", zv::about::kVersionText)
                            .arg(QString::fromLatin1(zv::about::kVersionNumber)),
                        QRect(96, 32, 83, 16));
    Version->setFont(zv::formFont(kTitlePixels));

    Copyright = makeLabel(Panel1, "Copyright", QCoreApplication::translate("TMyAbout", zv::about::kCredit),
                          QRect(54, 56, 200, 13));

    Comments = makeLabel(Panel1, "Comments", QString(), QRect(7, 72, 0, 0));
    Comments->setWordWrap(true);
    Comments->adjustSize();

    const QString contact = QCoreApplication::translate("TMyAbout", zv::about::kContactSentence) + u' ' +
                            QString::fromUtf8(zv::about::kContactAddress);
    Label1 = makeLabel(Panel1, "Label1", contact, QRect(8, 80, 263, 26));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Label2 = makeLabel(Panel1, "Label2", QCoreApplication::translate("TMyAbout", zv::about::kDownloadIntro),
                       QRect(8, 112, 263, 13));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label3 = makeLabel(Panel1, "Label3", QString::fromUtf8(zv::about::kDownloadPage), QRect());
    QFont linkFont = zv::formFont();
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setGeometry(63, 128, 156, 13);
    Label3->setCursor(Qt::PointingHandCursor);
    // A link a keyboard and a screen reader reach too: it takes the focus, Enter or Space follows it.
    Label3->setFocusPolicy(Qt::StrongFocus);
    zv::setAccessibleRole(*Label3, QAccessible::Link);
    Label3->setAccessibleName(Label3->text());
    // The desktop's link colours, which its theme keeps readable on its own background.
    setLinkColour(palette().color(QPalette::Link));
    Label3->installEventFilter(this);

    const QRect inside = Panel1->contentsRect();
    for (QLabel* label : {ProductName, Version, Copyright})
        zv::fitCaption(*label, Qt::AlignLeft, inside);
    for (QLabel* label : {Label2, Label3})
        zv::fitCaption(*label, Qt::AlignHCenter, inside);

    OKButton = new QPushButton(QCoreApplication::translate("TMyAbout", "OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(116, 170, 65, 33);
    OKButton->setDefault(true);
    // Enter presses OK, not the link, when the box comes up.
    OKButton->setFocus();
    setTabOrder(OKButton, Label3);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TMyAbout::Label3Click() {
    zv::openUrl(QUrl(QString::fromUtf8(zv::about::kDownloadPage)));
    setLinkColour(palette().color(QPalette::LinkVisited));
}

bool TMyAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label3 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Label3Click();
            return true;
        }
    }
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Label3->rect().contains(mouse->position().toPoint())) {
            Label3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMyAbout::setLinkColour(const QColor& colour) {
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, colour);
    Label3->setPalette(palette);
}
