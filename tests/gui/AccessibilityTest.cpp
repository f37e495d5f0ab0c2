// What a screen reader is told about the window and its dialogs: a name for every control that
// takes the focus, each detail value tied to its caption, the roles of the tool bar, the
// divider and the About link.
#include "app/zelvador1.h"
#include "dialogs/Unit2.h"
#include "dialogs/about.h"
#include "dialogs/search.h"
#include "gui/support/WindowFixture.h"
#include "widgets/AboutText.h"
#include "widgets/UrlOpener.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

using namespace zvtest;

namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr) << object->objectName().toStdString();
    return found;
}

QString nameOf(QObject* object) {
    QAccessibleInterface* found = accessible(object);
    return found ? found->text(QAccessible::Name) : QString();
}

// Every control of the widget that the keyboard reaches has a name of its own.
void expectEveryFocusableNamed(QWidget& top) {
    for (QWidget* widget : top.findChildren<QWidget*>()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->isWindow() || widget->window() != &top ||
            widget->focusProxy())
            continue;
        EXPECT_FALSE(nameOf(widget).isEmpty()) << widget->metaObject()->className() << " "
                                               << widget->objectName().toStdString() << " has no name";
    }
}

TEST(Accessibility, EveryControlOfTheWindowHasANameAndEachValueItsCaption) {
    auto opened = openWindow({{.cd = 3, .name = "Alpha", .publisher = "Maker", .script = "copy a b"}});
    TForm1& form = *opened->form;
    expectEveryFocusableNamed(form);
    EXPECT_EQ(nameOf(ui(form).zvselect), QStringLiteral("CD"));
    EXPECT_EQ(nameOf(ui(form).ZVDataList), QStringLiteral("Titles"));
    EXPECT_EQ(nameOf(ui(form).RichEdit1), QStringLiteral("Description"));

    const std::pair<QLabel*, QLabel*> details[] = {
        {ui(form).Label3, ui(form).TxtCD},      {ui(form).Label4, ui(form).TxtType},
        {ui(form).Label5, ui(form).TxtSize},    {ui(form).Label6, ui(form).TxtPubl},
        {ui(form).Label7, ui(form).TxtSubject}, {ui(form).Label1, ui(form).TxtDisc}};
    for (const auto& [caption, value] : details) {
        SCOPED_TRACE(caption->text().toStdString());
        QAccessibleInterface* valueShown = accessible(value);
        ASSERT_NE(valueShown, nullptr);
        // The caption, beside the group box that labels everything in it.
        QObjectList labels;
        for (const auto& [label, relation] : valueShown->relations(QAccessible::Label))
            labels << label->object();
        EXPECT_TRUE(labels.contains(caption));
    }
    EXPECT_EQ(nameOf(ui(form).TxtPubl), QStringLiteral("Maker"));

    // The category boxes are in the Filter group, as "Search result" is.
    for (QWidget* box : {ui(form).CheckGame, ui(form).CheckAppl, ui(form).CheckVar, ui(form).CheckSearch}) {
        QAccessibleInterface* parent = accessible(box)->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->object(), ui(form).GroupBox1) << box->objectName().toStdString();
    }
    EXPECT_EQ(accessible(ui(form).Panel1)->role(), QAccessible::ToolBar);
    EXPECT_EQ(nameOf(ui(form).Panel1), QStringLiteral("File commands"));
    EXPECT_EQ(accessible(ui(form).ListSplitter)->role(), QAccessible::Separator);
    EXPECT_EQ(accessible(ui(form).SpeedButton1)->role(), QAccessible::Button);
    EXPECT_EQ(nameOf(ui(form).SpeedButton1), QStringLiteral("Open"));
}

TEST(Accessibility, TheDialogsNameTheirTextsAndTheAboutLinkIsALink) {
    TOKBottomDlg find(nullptr);
    expectEveryFocusableNamed(find);
    EXPECT_EQ(nameOf(find.findChild<QLineEdit*>(QStringLiteral("Edit1"))), QStringLiteral("Text to find"));

    TDlgScript script(nullptr, QStringLiteral("Alpha"), "copy a b");
    expectEveryFocusableNamed(script);
    EXPECT_EQ(nameOf(script.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))), QStringLiteral("Script"));

    TMyAbout about;
    expectEveryFocusableNamed(about);
    EXPECT_EQ(accessible(about.Label3)->role(), QAccessible::Link);
    EXPECT_TRUE(about.Label3->focusPolicy() & Qt::TabFocus);
    // A screen reader presses it as the keyboard does: it opens the download page.
    QAccessibleActionInterface* actions = accessible(about.Label3)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    std::vector<QUrl> opened;
    const zv::UrlOpener previous = zv::setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    zv::setUrlOpener(previous);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QString::fromUtf8(zv::about::kDownloadPage))});
}

} // namespace
