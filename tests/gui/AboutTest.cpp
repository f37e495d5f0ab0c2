#include "dialogs/about.h"
#include "app/zelvador1.h"
#include "gui/support/WindowFixture.h"
#include "widgets/AboutText.h"
#include "widgets/UrlOpener.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// Records the addresses the box asks the desktop to open.
class UrlRecorder {
public:
    // The callback holds this, so a recorder must stay where it was built while it is installed.
    // setUrlOpener returns the opener it replaces, which is kept for the destructor.
    UrlRecorder() {
        previous = zv::setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
    }
    // Putting the earlier opener back keeps later clicks from calling into a recorder that is
    // gone.
    ~UrlRecorder() { zv::setUrlOpener(std::move(previous)); }
    std::vector<QUrl> opened;

private:
    zv::UrlOpener previous;
};

// A QLabel draws its text in the palette's WindowText colour, so this is the colour the link is
// seen in.
QColor linkColour(const TMyAbout& box) {
    return box.Label3->palette().color(QPalette::WindowText);
}

TEST(AboutBox, SaysWhatTheProgramIsAndWhereToGetIt) {
    TMyAbout box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Zelvador Database"));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Zelvador Database"));
    EXPECT_TRUE(box.ProductName->font().bold());
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version 1.4.43"));
    EXPECT_EQ(box.Copyright->text(), QString::fromUtf8(zv::about::kCredit));
    EXPECT_TRUE(box.Comments->text().isEmpty());
    EXPECT_TRUE(box.Label1->text().endsWith(QString::fromUtf8(zv::about::kContactAddress)));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("The latest version can always be downloaded from"));
    EXPECT_EQ(box.Label3->text(), QString::fromUtf8(zv::about::kDownloadPage));
    EXPECT_TRUE(box.Label3->font().underline());
    EXPECT_EQ(linkColour(box), QApplication::palette().color(QPalette::Link));
    EXPECT_EQ(box.Label3->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.OKButton->isDefault());
}

// One widget and its planned rectangle, in its parent's coordinates. With an empty keeps the
// rectangle must match exactly; otherwise the width may grow.
struct Placement {
    QWidget* widget;
    QRect planned;
    Qt::Alignment keeps; // the edge or centre a caption grown for the platform's font keeps
};

TEST(AboutBox, HasItsLayoutAndNoTextIsCut) {
    TMyAbout box;
    EXPECT_EQ(box.size(), QSize(297, 208));
    // Equal limits mean that the user cannot resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    // No minimise or maximise box; the close box keeps the window manager from adding them.
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The hint joins two flags. The & finds either of them, while testFlag would be true only with
    // both set.
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const Placement placements[] = {
        {box.Panel1, {8, 8, 281, 153}, {}},
        {box.Image1, {56, 16, 33, 33}, {}},
        {box.ProductName, {96, 16, 126, 16}, Qt::AlignLeft},
        {box.Version, {96, 32, 83, 16}, Qt::AlignLeft},
        {box.Copyright, {54, 56, 200, 13}, Qt::AlignLeft},
        {box.Label1, {8, 80, 263, 26}, {}},
        {box.Label2, {8, 112, 263, 13}, Qt::AlignHCenter},
        {box.Label3, {63, 128, 156, 13}, Qt::AlignHCenter},
        {box.OKButton, {116, 170, 65, 33}, {}},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.widget->objectName().toStdString());
        const QRect geometry = placement.widget->geometry();
        // Null for a widget that is no label. It is used only below the continue, in rows that
        // name an edge or centre to keep.
        auto* label = qobject_cast<QLabel*>(placement.widget);
        if (!placement.keeps) {
            EXPECT_EQ(geometry, placement.planned);
            continue;
        }
        EXPECT_EQ(geometry.y(), placement.planned.y());
        EXPECT_EQ(geometry.height(), placement.planned.height());
        EXPECT_GE(geometry.width(), placement.planned.width());
        // A centred caption may be off by one, since QRect::center rounds: x 63 and width 156 give
        // 140, and one pixel more on the right gives 141.
        if (placement.keeps == Qt::AlignLeft)
            EXPECT_EQ(geometry.x(), placement.planned.x());
        else
            EXPECT_NEAR(geometry.center().x(), placement.planned.center().x(), 1);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), geometry.width());
        EXPECT_TRUE(box.Panel1->contentsRect().contains(geometry));
    }
    // Label1 wraps, so its height at this width is checked instead: at 26 pixels planned, up to 30
    // pass.
    EXPECT_LE(box.Label1->heightForWidth(box.Label1->width()), box.Label1->height() + 4);
}

// In the desktop's link colours, a dark theme's too, so that the link stays readable there.
TEST(AboutBox, TheLinkOpensTheDownloadPageAndTakesTheVisitedColourForTheBoxsLife) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    for (const QPalette& palette : {before, dark}) {
        QApplication::setPalette(palette);
        UrlRecorder urls;
        {
            TMyAbout box;
            EXPECT_EQ(linkColour(box), palette.color(QPalette::Link));
            QTest::mouseClick(box.Label3, Qt::LeftButton);
            ASSERT_EQ(urls.opened.size(), 1u);
            EXPECT_EQ(urls.opened[0], QUrl(QString::fromUtf8(zv::about::kDownloadPage)));
            EXPECT_EQ(linkColour(box), palette.color(QPalette::LinkVisited));
            QTest::mouseClick(box.Label3, Qt::RightButton);
            EXPECT_EQ(urls.opened.size(), 1u) << "only the left button follows the link";
            EXPECT_EQ(linkColour(box), palette.color(QPalette::LinkVisited));
        }
        TMyAbout fresh;
        EXPECT_EQ(linkColour(fresh), palette.color(QPalette::Link));
    }
    QApplication::setPalette(before);
}

// The keyboard reaches the link after OK, which has the focus first; Enter or Space follows it.
TEST(AboutBox, TheKeyboardFollowsTheLinkOnceItHasTheFocus) {
    UrlRecorder urls;
    TMyAbout box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_EQ(box.focusWidget(), box.OKButton);
    QTest::keyClick(&box, Qt::Key_Tab);
    ASSERT_EQ(box.focusWidget(), box.Label3);
    QTest::keyClick(box.Label3, Qt::Key_Return);
    QTest::keyClick(box.Label3, Qt::Key_Space);
    EXPECT_EQ(urls.opened.size(), 2u);
    EXPECT_TRUE(box.isVisible());
}

TEST(AboutBox, TheMenuCommandShowsAFreshModalBoxThatOkCloses) {
    MessageBoxRecorder none;
    TForm1 form;
    int result = -1;
    const bool shown = withModalDialog([&] { ui(form).About1->trigger(); },
                                       [&](QWidget* modal) {
                                           auto* box = qobject_cast<TMyAbout*>(modal);
                                           ASSERT_NE(box, nullptr);
                                           EXPECT_TRUE(box->isModal());
                                           QTest::mouseClick(box->OKButton, Qt::LeftButton);
                                           result = box->result();
                                       });
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(form.findChildren<TMyAbout*>().isEmpty());
}

} // namespace
