#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "dialogs/Unit2.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

struct ScriptCase {
    const char* name;
    Title title;
    QString caption;
    QString text;
};

TEST(ScriptViewer, ShowsTheSelectedTitlesScriptUnderItsName) {
    const ScriptCase cases[] = {
        {"line ends of every kind",
         {.name = "Installer", .script = "copy a\r\nrun b\nend\rdone"},
         QStringLiteral("Scrip for Installer"),
         QStringLiteral("copy a\nrun b\nend\ndone")},
        {"a title without a name", {.script = "x"}, QStringLiteral("Scrip for "), QStringLiteral("x")},
        {"code page bytes",
         {.name = "Caf\xe9", .script = "\xa9"},
         QStringLiteral("Scrip for Caf\u00e9"),
         QStringLiteral("\u00a9")},
    };
    for (const ScriptCase& script : cases) {
        SCOPED_TRACE(script.name);
        auto opened = openWindow({script.title});
        TForm1& form = *opened->form;
        ASSERT_TRUE(ui(form).Script1->isEnabled());
        int result = -1;
        const bool shown = withModalDialog([&] { ui(form).Script1->trigger(); },
                                           [&](QWidget* modal) {
                                               auto* dialog = qobject_cast<TDlgScript*>(modal);
                                               ASSERT_NE(dialog, nullptr);
                                               EXPECT_EQ(dialog->windowTitle(), script.caption);
                                               EXPECT_EQ(dialog->Memo1->toPlainText(), script.text);
                                               QTest::mouseClick(dialog->Button1, Qt::LeftButton);
                                               result = dialog->result();
                                           });
        EXPECT_TRUE(shown);
        EXPECT_EQ(result, 1);
    }
}

// A script of any size opens at once: its beginning, as much as the description view shows, and
// a line saying that the rest is not shown. One stored as bytes that begin with zero is none.
TEST(ScriptViewer, AHugeScriptIsShownCutAndAnEmptyOneNotOffered) {
    auto opened = openWindow({{.name = "Huge", .script = std::string(1 << 20, 's')},
                              {.name = "Zero first", .script = std::string("\0run", 4)}});
    TForm1& form = *opened->form;
    ASSERT_TRUE(ui(form).Script1->isEnabled());
    QString shown;
    EXPECT_TRUE(withModalDialog([&] { ui(form).Script1->trigger(); },
                                [&](QWidget* modal) {
                                    auto* dialog = qobject_cast<TDlgScript*>(modal);
                                    ASSERT_NE(dialog, nullptr);
                                    shown = dialog->Memo1->toPlainText();
                                    dialog->close();
                                }));
    EXPECT_EQ(shown,
              QString(64 * 1024, 's') +
                  QStringLiteral("\n[The rest of this script is not shown: it is too long for this view. "
                                 "File > Export writes it whole.]"));
    ui(form).ZVDataList->setCurrentIndex(ui(form).ZVDataList->model()->index(1, 0));
    EXPECT_FALSE(ui(form).Script1->isEnabled());
}

TEST(ScriptViewer, HasItsFixedLayoutAndNoTitleBarButtons) {
    TDlgScript dialog(nullptr, QStringLiteral("Name"), "text");
    EXPECT_EQ(dialog.size(), QSize(314, 211));
    // Equal smallest and largest sizes keep the user from resizing the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.Memo1->geometry(), QRect(7, 8, 298, 153));
    EXPECT_EQ(dialog.Button1->geometry(), QRect(120, 176, 75, 25));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("OK"));
    // No minimise or maximise box; the close box keeps the window manager from adding them.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The mask covers both hints, so neither of them may be set.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(dialog.Memo1->isReadOnly());
}

TEST(ScriptViewer, TabMovesTheFocusFromTheScriptToOk) {
    TDlgScript dialog(nullptr, QStringLiteral("Name"), "line");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.Memo1->setFocus();
    QTest::keyClick(dialog.Memo1, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), dialog.Button1);
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("line")) << "no tab was typed";
    // Qt reports Shift+Tab as Key_Backtab, so a plain Key_Tab with Shift would not be the same key
    // press.
    QTest::keyClick(dialog.Button1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dialog.focusWidget(), dialog.Memo1);
}

TEST(ScriptViewer, WhatIsTypedThereIsNotKept) {
    auto opened = openWindow({{.name = "Kept", .script = "original"}});
    TForm1& form = *opened->form;
    withModalDialog([&] { ui(form).Script1->trigger(); },
                    [](QWidget* modal) {
                        auto* dialog = qobject_cast<TDlgScript*>(modal);
                        ASSERT_NE(dialog, nullptr);
                        QTest::keyClicks(dialog->Memo1, "typed");
                    });
    QString second;
    withModalDialog([&] { ui(form).Script1->trigger(); },
                    [&](QWidget* modal) { second = qobject_cast<TDlgScript*>(modal)->Memo1->toPlainText(); });
    EXPECT_EQ(second, QStringLiteral("original"));
    ASSERT_TRUE(form.catalogue().GetItem(0).GetScript());
    EXPECT_EQ(*form.catalogue().GetItem(0).GetScript(), "original");
}

} // namespace
