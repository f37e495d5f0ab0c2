// What the window remembers from one run to the next, and what it tells beside the list.
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "gui/support/WindowFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// The size of the central widget alone; the form itself is larger by its menu and status bar.
const QSize kDefaultClientSize(640, 359);

// A left-button drag of the splitter by dx, as the user makes it.
void dragSplitter(TForm1& form, int dx) {
    QWidget* handle = ui(form).ListSplitter;
    const QPointF from(QPoint(handle->width() / 2, handle->height() / 2));
    const QPointF to = from + QPointF(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QCoreApplication::sendEvent(handle, &move);
    QCoreApplication::sendEvent(handle, &release);
}

void resizeClient(TForm1& form, const QSize& client) {
    // Adds the difference between the wanted and the present central size to the whole form, so
    // the parts around it keep their size. From 640 x 359 to 900 x 500 the form grows by 260 and
    // 141.
    form.resize(form.size() + client - form.centralWidget()->size());
    QCoreApplication::processEvents();
    // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
    // failures too.
    ASSERT_EQ(form.centralWidget()->size(), client);
}

TEST(WindowState, TheFirstStartKeepsTheDefaultGeometryAndALaterOneWhatTheUserLeft) {
    const MessageBoxRecorder boxes;
    QRect defaultGeometry;
    {
        TForm1 form;
        showWindow(form);
        EXPECT_EQ(form.centralWidget()->size(), kDefaultClientSize);
        EXPECT_EQ(ui(form).ZVDataList->geometry(),
                  QRect(QPoint(8, ui(form).zvselect->geometry().bottom() + 12), QPoint(184, 352)));
        defaultGeometry = form.geometry();
        resizeClient(form, {900, 500});
        form.move(form.pos() + QPoint(30, 20));
        QCoreApplication::processEvents();
        form.close();
    }
    QRect left;
    {
        TForm1 form;
        showWindow(form);
        EXPECT_EQ(form.centralWidget()->size(), QSize(900, 500));
        EXPECT_NE(form.geometry(), defaultGeometry);
        left = form.geometry();
        form.showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized(); }, 2000));
        form.close();
    }
    {
        TForm1 form;
        showWindow(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isMaximized(); }, 2000));
        // Back from maximised, the window takes the size it had before.
        form.showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.geometry().size() == left.size(); }, 2000));
    }
}

TEST(WindowState, AWindowRestoredLargerThanTheScreenIsClampedIntoIt) {
    const MessageBoxRecorder boxes;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TForm1 form;
        showWindow(form);
        form.setGeometry(QRect(available.topLeft() - QPoint(100, 50), available.size() + QSize(400, 300)));
        QCoreApplication::processEvents();
        ASSERT_GT(form.width(), available.width());
        form.close();
    }
    TForm1 form;
    showWindow(form);
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height();
    EXPECT_LE(form.minimumSize().height(), available.height());
}

TEST(WindowState, TheSplitterGivesTheListRoomAndIsRemembered) {
    const MessageBoxRecorder boxes;
    {
        TForm1 form;
        showWindow(form);
        // At the default size there is no room to give: the list may only become narrower.
        dragSplitter(form, 50);
        EXPECT_EQ(ui(form).ZVDataList->width(), 177);
        dragSplitter(form, -40);
        EXPECT_EQ(ui(form).ZVDataList->width(), 137);
        EXPECT_EQ(ui(form).GroupBox1->x(), 160);
        EXPECT_EQ(ui(form).CheckGame->mapTo(form.centralWidget(), QPoint()).x(), 168);
        EXPECT_EQ(ui(form).RichEdit1->geometry(), QRect(160, 152, 473, 201));
        dragSplitter(form, -500);
        EXPECT_EQ(ui(form).ZVDataList->width(), 100) << "a list is never narrower than this";

        resizeClient(form, {1040, 600});
        dragSplitter(form, 300);
        EXPECT_EQ(ui(form).ZVDataList->width(), 400);
        EXPECT_EQ(ui(form).zvselect->width(), 400);
        EXPECT_EQ(ui(form).ListSplitter->geometry(), QRect(QPoint(408, 32), QPoint(422, 600 - 7)));
        EXPECT_EQ(ui(form).GroupBox1->geometry(), QRect(423, 32, 113, 113));
        EXPECT_EQ(ui(form).CheckVar->mapTo(form.centralWidget(), QPoint()).x(), 431);
        // The right-hand side keeps its own width: details and description reach the window's edge.
        EXPECT_EQ(ui(form).GroupBox2->geometry(), QRect(QPoint(543, 32), QPoint(1040 - 8, 144)));
        EXPECT_EQ(ui(form).RichEdit1->geometry(), QRect(QPoint(423, 152), QPoint(1040 - 8, 600 - 7)));
        dragSplitter(form, 5000);
        EXPECT_EQ(ui(form).ZVDataList->width(), 177 + 400) << "the right-hand side keeps its default width";
        dragSplitter(form, -177);
        EXPECT_EQ(ui(form).ZVDataList->width(), 400);
        form.close();
    }
    TForm1 form;
    showWindow(form);
    EXPECT_EQ(form.centralWidget()->width(), 1040);
    EXPECT_EQ(ui(form).ZVDataList->width(), 400);
    // Narrowed, the window shows less of the list; widened again, all of it.
    resizeClient(form, {740, 400});
    EXPECT_EQ(ui(form).ZVDataList->width(), 277);
    resizeClient(form, {1040, 600});
    EXPECT_EQ(ui(form).ZVDataList->width(), 400);
    // A double-click puts the splitter back.
    QTest::mouseDClick(ui(form).ListSplitter, Qt::LeftButton);
    EXPECT_EQ(ui(form).ZVDataList->width(), 177);
    EXPECT_EQ(ui(form).GroupBox1->x(), 200);
}

TEST(WindowState, TheStatusBarCountsTheListedTitlesOfAllHeld) {
    auto opened = openWindow({{.cd = 1, .category = zv::kCategoryGame, .name = "Alpha"},
                              {.cd = 1, .category = zv::kCategoryVarious, .name = "Beta"},
                              {.cd = 2, .category = zv::kCategoryApplication, .name = "Gamma"}});
    EXPECT_EQ(ui(TForm1()).StatusCount->text(), QStringLiteral("0 of 0 titles"));
    TForm1& form = *opened->form;
    const MessageBoxRecorder boxes;
    showWindow(form);
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("2 of 3 titles"));
    EXPECT_EQ(ui(form).StatusCount->parentWidget(), ui(form).StatusBar1);
    EXPECT_TRUE(ui(form).StatusCount->isVisible());
    click(ui(form).CheckVar);
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("3 of 3 titles"));
    chooseCd(form, QStringLiteral("Zelvador 02"));
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("1 of 3 titles"));
    // Messages go on in the panel beside it.
    EXPECT_NE(ui(form).StatusPanel, ui(form).StatusCount);

    form.ReplaceCatalogue(makeCatalogue({{.name = "Only"}}));
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("1 of 1 title"));
    form.ReplaceCatalogue(makeCatalogue({}));
    EXPECT_EQ(ui(form).StatusCount->text(), QStringLiteral("0 of 0 titles"));
}

TEST(WindowState, ToolButtonsNameTheirCommandAndKeysAndTheListsHaveNames) {
    TForm1 form;
    EXPECT_EQ(ui(form).SpeedButton1->toolTip(), QStringLiteral("Open (Ctrl+O)"));
    EXPECT_EQ(ui(form).SpeedButton2->toolTip(), QStringLiteral("Save (Ctrl+S)"));
    EXPECT_EQ(ui(form).SpeedButton3->toolTip(), QStringLiteral("Exit (Ctrl+Q)"));
    // The tips are the actions' own.
    EXPECT_EQ(ui(form).Open1->toolTip(), ui(form).SpeedButton1->toolTip());
    EXPECT_EQ(ui(form).Save1->toolTip(), ui(form).SpeedButton2->toolTip());
    EXPECT_EQ(ui(form).zvselect->accessibleName(), QStringLiteral("CD"));
    EXPECT_EQ(ui(form).ZVDataList->accessibleName(), QStringLiteral("Titles"));
    EXPECT_EQ(ui(form).RichEdit1->accessibleName(), QStringLiteral("Description"));
    EXPECT_FALSE(ui(form).ListSplitter->accessibleName().isEmpty());
}

} // namespace
