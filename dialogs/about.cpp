#include "about.h"

#include "DialogFrame.h"
#include "DialogLayout.h"
#include "widgets/AboutText.h"
#include "widgets/AccessibleRole.h"
#include "widgets/AppInfo.h"
#include "widgets/CaptionFit.h"
#include "widgets/FormFont.h"
#include "widgets/UrlOpener.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace {

// At the form font: the client area 297 x 208; the panel at 8,8 (281 x 153) with its texts where
// the form has them; OK at 116,170 (65 x 33), centred below.
constexpr QSize kClientSize(297, 208);
constexpr QMargins kMargins(8, 8, 8, 5);
constexpr int kPanelGap = 9;
constexpr QSize kButtonSize(65, 33);
// Inside the panel, from its outer edges.
constexpr int kPanelWidth = 281;
constexpr QMargins kPanelMargins(0, 16, 0, 12);
constexpr QMargins kHeaderMargins(56, 0, 8, 0);
constexpr QSize kIconSize(33, 33);
constexpr int kIconGap = 7;
constexpr QSize kProductNameSize(126, 16);
constexpr QSize kVersionSize(83, 16);
constexpr int kHeaderGap = 7;
constexpr QMargins kCopyrightMargins(54, 0, 8, 0);
constexpr QSize kCopyrightSize(200, 13);
constexpr int kCommentsGap = 3;
constexpr int kContactGap = 8;
constexpr QMargins kTextMargins(8, 0, 10, 0);
constexpr QSize kContactSize(263, 26);
constexpr int kDownloadGap = 6;
constexpr QSize kDownloadIntroSize(263, 13);
constexpr int kLinkGap = 3;
constexpr QSize kLinkSize(156, 13);
// The name and version are drawn in a font of 13 pixels where the others have 11.
constexpr int kTitlePixels = 13;
constexpr int kFormPixels = 11;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QHBoxLayout* makeRow(QVBoxLayout* rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    rows->addLayout(row);
    return row;
}

} // namespace

TMyAbout::TMyAbout(QWidget* owner) : QDialog(owner, zv::kNoButtonsDialogFlags | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MyAbout"));
    zv::keepOnScreen(*this);
    setWindowTitle(QCoreApplication::translate("TMyAbout", "About Zelvador Database"));
    setFont(zv::formFont());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Image1 = makeLabel(Panel1, "Image1", QString());
    Image1->setScaledContents(true);
    const QPixmap icon(QString::fromLatin1(zv::appinfo::kIconPath));
    if (!icon.isNull())
        Image1->setPixmap(icon);

    ProductName = makeLabel(Panel1, "ProductName", QString::fromUtf8(zv::appinfo::kTitle));
    Version = makeLabel(Panel1, "Version",
                        QCoreApplication::translate("TMyAbout", zv::about::kVersionText)
                            .arg(QString::fromLatin1(zv::about::kVersionNumber)));
    Copyright = makeLabel(Panel1, "Copyright", QCoreApplication::translate("TMyAbout", zv::about::kCredit));
    Comments = makeLabel(Panel1, "Comments", QString());
    Comments->setWordWrap(true);
    // Nothing to show, and nothing for a screen reader to stop at, while it is empty.
    Comments->setVisible(!Comments->text().isEmpty());

    const QString contact = QCoreApplication::translate("TMyAbout", zv::about::kContactSentence) + u' ' +
                            QString::fromUtf8(zv::about::kContactAddress);
    Label1 = makeLabel(Panel1, "Label1", contact);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Label2 = makeLabel(Panel1, "Label2", QCoreApplication::translate("TMyAbout", zv::about::kDownloadIntro));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label3 = makeLabel(Panel1, "Label3", QString::fromUtf8(zv::about::kDownloadPage));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setCursor(Qt::PointingHandCursor);
    // A link a keyboard and a screen reader reach too: it takes the focus, Enter or Space follows it.
    Label3->setFocusPolicy(Qt::StrongFocus);
    zv::setAccessibleRole(*Label3, QAccessible::Link);
    Label3->setAccessibleName(Label3->text());
    // The desktop's link colours, which its theme keeps readable on its own background.
    setLinkColour(palette().color(QPalette::Link));
    Label3->installEventFilter(this);

    OKButton = new QPushButton(QCoreApplication::translate("TMyAbout", "OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Enter presses OK, not the link, when the box comes up.
    OKButton->setFocus();
    setTabOrder(OKButton, Label3);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    layOut();
    fitToContents();
}

void TMyAbout::layOut() {
    panelRows = new QVBoxLayout(Panel1);
    panelRows->setSpacing(0);
    headerRow = makeRow(panelRows);
    headerRow->addWidget(Image1, 0, Qt::AlignTop);
    headerRow->addSpacing(kIconGap);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(ProductName);
    titles->addWidget(Version);
    titles->addStretch(1);
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    panelRows->addSpacing(kHeaderGap);
    copyrightRow = makeRow(panelRows);
    copyrightRow->addWidget(Copyright);
    copyrightRow->addStretch(1);
    panelRows->addSpacing(kCommentsGap);
    commentsRow = makeRow(panelRows);
    commentsRow->addWidget(Comments);
    panelRows->addSpacing(kContactGap);
    contactRow = makeRow(panelRows);
    contactRow->addWidget(Label1);
    panelRows->addSpacing(kDownloadGap);
    downloadRow = makeRow(panelRows);
    downloadRow->addWidget(Label2);
    panelRows->addSpacing(kLinkGap);
    // Only as wide as its text (a click beside it is no click on it), centred.
    panelRows->addWidget(Label3, 0, Qt::AlignHCenter);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(kMargins);
    rows->setSpacing(kPanelGap);
    rows->addWidget(Panel1);
    rows->addWidget(OKButton, 0, Qt::AlignHCenter);
}

// The drawn sizes at the form font, the captions drawn narrower where the platform's font is wider;
// a larger font, another style or longer texts make the controls, and with them the box, larger.
void TMyAbout::fitToContents() {
    const QFont form = font();
    QFont title = form;
    title.setPixelSize(QFontInfo(form).pixelSize() * kTitlePixels / kFormPixels);
    QFont boldTitle = title;
    boldTitle.setBold(true);
    QFont link = form;
    link.setUnderline(true);
    // The room each caption's row has in the panel at its drawn width.
    const QMargins frame = Panel1->contentsMargins();
    const int inside = kPanelWidth - frame.left() - frame.right();
    const int titleRoom =
        kPanelWidth - kHeaderMargins.left() - kIconSize.width() - kIconGap - kHeaderMargins.right();
    const int textRoom = kPanelWidth - kTextMargins.left() - kTextMargins.right();
    zv::fitCaption(*ProductName, boldTitle, kProductNameSize, titleRoom);
    zv::fitCaption(*Version, title, kVersionSize, titleRoom);
    zv::fitCaption(*Copyright, form, kCopyrightSize,
                   kPanelWidth - kCopyrightMargins.left() - kCopyrightMargins.right());
    zv::fitCaption(*Label2, form, kDownloadIntroSize, textRoom);
    zv::fitCaption(*Label3, link, kLinkSize, inside);
    Image1->setFixedSize(zv::grownWithFont(kIconSize, form));
    zv::fitButton(*OKButton, kButtonSize);

    panelRows->setContentsMargins(zv::insideFrame(*Panel1, kPanelMargins));
    headerRow->setContentsMargins(zv::insideFrame(*Panel1, kHeaderMargins));
    copyrightRow->setContentsMargins(zv::insideFrame(*Panel1, kCopyrightMargins));
    for (QHBoxLayout* row : {commentsRow, contactRow, downloadRow})
        row->setContentsMargins(zv::insideFrame(*Panel1, kTextMargins));
    Label1->setMinimumSize(kContactSize);
    zv::fixSizeToLayout(*this, kClientSize);
    zv::fitWrappedLabel(*Label1, kContactSize.height());
    zv::fixSizeToLayout(*this, kClientSize);
}

void TMyAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && panelRows)
        fitToContents();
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
    // QLabel draws plain text in the WindowText colour. The palette is changed as a copy and set
    // again, which keeps its other colours.
    palette.setColor(QPalette::WindowText, colour);
    Label3->setPalette(palette);
}
