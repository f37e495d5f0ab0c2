#include "app/zelvador1.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// action must be the object name of a QAction below the form, and dialog must be what nameOf()
// returns for the window that opens.
struct Shortcut {
    const char* action;
    QKeySequence keys;
    const char* dialog; // the window that opens, "" for none
};

const Shortcut kShortcuts[] = {
    {"Open1", QKeySequence(Qt::CTRL | Qt::Key_O), "OpenDialog2"},
    {"Save1", QKeySequence(Qt::CTRL | Qt::Key_S), ""},
    {"SaveAs1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "SaveDialog1"},
    {"Import1", QKeySequence(Qt::CTRL | Qt::Key_I), "OpenDialog1"},
    {"Export1", QKeySequence(Qt::CTRL | Qt::Key_E), "SaveDialog1"},
    {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q), ""},
    {"Findtitle1", QKeySequence(Qt::CTRL | Qt::Key_F), "OKBottomDlg"},
    {"Findindescription1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), "OKBottomDlg"},
    {"Script1", QKeySequence(Qt::CTRL | Qt::Key_R), "DlgScript"},
};

QAction* actionOf(const TForm1& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

// A shown, active window on one title with a script, as after an import (Save enabled).
std::unique_ptr<OpenedWindow> activeWindow() {
    auto opened = openWindow({{.cd = 3, .name = "Setup", .description = "Installs", .script = "copy a b"}});
    TForm1& form = *opened->form;
    ui(form).Save1->setEnabled(true);
    ui(form).SaveAs1->setEnabled(true);
    // The start-up look-up for the default file says it is missing: not what is tested here.
    const MessageBoxRecorder notFound;
    showWindow(form);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        ADD_FAILURE() << "the window never became active";
    return opened;
}

// What a command opened, by the name the window or its class gives it.
QString nameOf(const QWidget* dialog) {
    return dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                          : dialog->objectName();
}

// A key runs its menu item once, whichever control has the focus, and opens the same window.
TEST(Shortcuts, AKeyDoesWhatItsMenuItemDoes) {
    for (const Shortcut& shortcut : kShortcuts) {
        // The focused control sees a key first and may claim it, so each key is tried in the list,
        // the description and the CD box.
        for (const char* focus : {"ZVDataList", "RichEdit1", "zvselect"}) {
            SCOPED_TRACE(std::string(shortcut.action) + " in " + focus);
            // A new window for every key and control, because Exit closes the window and other
            // commands change its state.
            auto opened = activeWindow();
            TForm1& form = *opened->form;
            auto* target = form.findChild<QWidget*>(QString::fromLatin1(focus));
            ASSERT_NE(target, nullptr);
            target->setFocus();
            QSignalSpy triggered(actionOf(form, shortcut.action), &QAction::triggered);
            QStringList opens;
            const int dialogs = withModalDialogs([&] { QTest::keySequence(target, shortcut.keys); },
                                                 {[&](QWidget* dialog) { opens << nameOf(dialog); }});
            EXPECT_EQ(triggered.count(), 1);
            // An empty dialog name gives an empty list, so the check below also fails when a
            // window opens that should not.
            const QStringList expected =
                *shortcut.dialog ? QStringList{QString::fromLatin1(shortcut.dialog)} : QStringList();
            EXPECT_EQ(opens, expected);
            EXPECT_EQ(dialogs, expected.size());
            // Save and Exit open no window, so their effect is looked for instead: a file at the
            // path, or a form that is hidden.
            if (std::string_view(shortcut.action) == "Save1") {
                EXPECT_TRUE(QFile::exists(opened->path));
            }
            if (std::string_view(shortcut.action) == "Exit1") {
                EXPECT_FALSE(form.isVisible());
            }
        }
    }
}

TEST(Shortcuts, DoNothingWhileTheirItemIsDisabled) {
    auto opened = openWindow({{.name = "No script", .script = std::nullopt}});
    MessageBoxRecorder boxes;
    TForm1& form = *opened->form;
    showWindow(form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_FALSE(ui(form).Save1->isEnabled());
    ASSERT_FALSE(ui(form).SaveAs1->isEnabled());
    ASSERT_FALSE(ui(form).Script1->isEnabled());
    QFile::remove(opened->path);
    for (const char* name : {"Save1", "SaveAs1", "Script1"}) {
        SCOPED_TRACE(name);
        const Shortcut& shortcut =
            *std::find_if(std::begin(kShortcuts), std::end(kShortcuts),
                          [&](const Shortcut& s) { return std::string_view(s.action) == name; });
        QSignalSpy triggered(actionOf(form, name), &QAction::triggered);
        EXPECT_EQ(withModalDialogs([&] { QTest::keySequence(ui(form).ZVDataList, shortcut.keys); }, {}), 0);
        EXPECT_EQ(triggered.count(), 0);
    }
    EXPECT_FALSE(QFile::exists(opened->path));
    // Only the start-up's box, which says that the default file is missing.
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

} // namespace
