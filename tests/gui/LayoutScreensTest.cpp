// The window moved to another screen (offscreen-screen.json: beside the desktop's a small one, as
// 1280 x 720 at scale 2 is):
// a least size that fits it, and the default one again back on the desktop.
#include "app/zelvador1.h"
#include "dialogs/about.h"
#include "gui/support/WindowFixture.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

void moveToScreen(TForm1& form, QScreen* screen) {
    form.move(screen->availableGeometry().topLeft());
    form.windowHandle()->setScreen(screen);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.screen(), screen);
}

TEST(LayoutScreens, OnASmallerScreenTheLeastSizeFitsItAndTheDescriptionGivesWay) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the offscreen configuration names two screens";
    QScreen* desktop = screens[0];
    QScreen* small = screens[1];
    const QSize room = small->availableGeometry().size();
    ASSERT_LT(room.height(), 400) << "a screen too low for the default size";
    const MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    const QSize leastOnDesktop = form.minimumSize();
    ASSERT_GT(leastOnDesktop.height(), room.height());

    moveToScreen(form, small);
    EXPECT_LE(form.minimumSize().width(), room.width());
    EXPECT_LE(form.minimumSize().height(), room.height());
    EXPECT_LE(form.frameGeometry().width(), room.width());
    EXPECT_LE(form.frameGeometry().height(), room.height());
    EXPECT_LT(ui(form).RichEdit1->height(), 201);
    EXPECT_LT(ui(form).ZVDataList->height(), 281);
    // The details stay whole; what gives way is what scrolls.
    EXPECT_GE(ui(form).GroupBox2->height(), 113);

    moveToScreen(form, desktop);
    EXPECT_EQ(form.minimumSize(), leastOnDesktop);
    form.resize(form.minimumSize());
    QCoreApplication::processEvents();
    EXPECT_EQ(ui(form).RichEdit1->size(), QSize(433, 201));
}

// A dialog grown with a large font over a window on a small screen is as large as that screen
// lets it be, and on it.
TEST(LayoutScreens, ADialogGrownBeyondItsScreenStaysOnIt) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2) << "the offscreen configuration names two screens";
    QScreen* small = screens[1];
    QWidget owner;
    owner.resize(300, 200);
    owner.move(small->availableGeometry().topLeft());
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ASSERT_EQ(owner.screen(), small);
    TMyAbout box(&owner);
    QFont font = box.font();
    font.setPixelSize(font.pixelSize() * 3);
    box.setFont(font);
    const QSize room = small->availableGeometry().size();
    EXPECT_GT(box.layout()->totalMinimumSize().height(), room.height()) << "a font too large for the screen";
    EXPECT_LE(box.width(), room.width());
    EXPECT_LE(box.height(), room.height());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_TRUE(small->availableGeometry().contains(box.frameGeometry()));
}

} // namespace
