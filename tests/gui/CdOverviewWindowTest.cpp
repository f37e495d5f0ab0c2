// "CD overview" in the window: opened from the View menu or its key, a CD or a title chosen there
// shown in the main window, and the overview following the catalogue. Widgets by object name.
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "core/CatalogueDocument.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

template <typename Widget> Widget* named(const QObject& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        ADD_FAILURE() << "no " << name;
    return widget;
}

QStringList column(const QTableView& table, int column) {
    QStringList cells;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        cells << table.model()->index(row, column).data().toString();
    return cells;
}

QStringList listed(const TForm1& form) {
    const QAbstractItemModel* model = named<QListView>(form, "ZVDataList")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

void doubleClickRow(QTableView& table, int row) {
    const QModelIndex index = table.model()->index(row, 0);
    table.scrollTo(index);
    const QPoint at = table.visualRect(index).center();
    // A double-click begins with a press on the row, which QTest's double-click leaves out.
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
}

const std::vector<Title> kTitles = {
    {.cd = 3, .category = zv::kCategoryApplication, .name = "Disk Doctor"},
    {.cd = 3, .category = zv::kCategoryGame, .name = "Tetris"},
    {.cd = 9, .category = zv::kCategoryApplication, .name = "Paint"},
    {.cd = 12, .category = zv::kCategoryVarious, .name = "disk doctor"},
    {.cd = 12, .category = zv::kCategoryGame, .name = "Chess\x01"},
};

std::unique_ptr<OpenedWindow> activeWindow() {
    auto opened = openWindow(kTitles);
    TForm1& form = *opened->form;
    // The start-up look-up for the default file says it is missing: not what is tested here.
    const MessageBoxRecorder notFound;
    showWindow(form);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        ADD_FAILURE() << "the window never became active";
    return opened;
}

TEST(CdOverview, ItsKeyOpensOneModelessOverviewOfTheCatalogue) {
    auto opened = activeWindow();
    TForm1& form = *opened->form;
    QAction* action = named<QAction>(form, "CdOverview1");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("CD &overview..."));
    EXPECT_EQ(named<QMenu>(form, "View1")->actions(), QList<QAction*>{action});
    // No other command of the window answers to its key.
    const auto* menuBar = named<QMenuBar>(form, "MainMenu1");
    const QList<QAction*> topLevel = menuBar->actions();
    QSet<const QAction*> commands(topLevel.begin(), topLevel.end());
    for (const QMenu* menu : menuBar->findChildren<QMenu*>())
        for (const QAction* each : menu->actions())
            commands.insert(each);
    QStringList keys;
    for (const QAction* each : commands)
        for (const QKeySequence& sequence : each->shortcuts())
            keys << sequence.toString();
    EXPECT_EQ(keys.count(QStringLiteral("Ctrl+D")), 1);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(' ').toStdString();

    QTest::keySequence(named<QListView>(form, "ZVDataList"), QKeySequence(Qt::CTRL | Qt::Key_D));
    auto* dialog = named<QDialog>(form, "CdOverviewDlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("CD overview"));
    const QTableView& cds = *named<QTableView>(*dialog, "CdTable");
    EXPECT_EQ(column(cds, 0), (QStringList{"3", "9", "12"}));
    EXPECT_EQ(column(cds, 5), (QStringList{"2", "1", "2"}));
    EXPECT_EQ(named<QLabel>(*dialog, "HeldLabel")->text(), QStringLiteral("CDs held: 3"));
    EXPECT_EQ(named<QPlainTextEdit>(*dialog, "MissingText")->toPlainText(), QStringLiteral("4-8, 10-11"));
    EXPECT_EQ(named<QLabel>(*dialog, "DuplicateLabel")->text(), QStringLiteral("Titles on several CDs: 1"));
    const QTableView& titles = *named<QTableView>(*dialog, "DuplicateTable");
    EXPECT_EQ(column(titles, 0), (QStringList{"Disk Doctor", "disk doctor"}));

    // Asked again, the same overview comes to the front.
    action->trigger();
    EXPECT_EQ(form.findChildren<QDialog*>(QStringLiteral("CdOverviewDlg")).size(), 1);
    // Close and Esc each end it; the next one is made anew.
    QDialogButtonBox* buttons = named<QDialogButtonBox>(*dialog, "Buttons");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.findChild<QDialog*>(QStringLiteral("CdOverviewDlg")), nullptr);
    action->trigger();
    dialog = named<QDialog>(form, "CdOverviewDlg");
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(named<QTableView>(*dialog, "CdTable"), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.findChild<QDialog*>(QStringLiteral("CdOverviewDlg")), nullptr);
}

TEST(CdOverview, ADoubleClickShowsTheCdOrTheTitleInTheWindowAndItFollowsTheCatalogue) {
    auto opened = activeWindow();
    TForm1& form = *opened->form;
    named<QAction>(form, "CdOverview1")->trigger();
    auto* dialog = named<QDialog>(form, "CdOverviewDlg");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* zvselect = named<QComboBox>(form, "zvselect");

    doubleClickRow(*named<QTableView>(*dialog, "CdTable"), 1);
    EXPECT_EQ(zvselect->currentText(), QStringLiteral("Zelvador 09"));
    EXPECT_EQ(listed(form), QStringList{"Paint"});
    // Enter chooses the current row as well, and leaves the overview open.
    auto* cds = named<QTableView>(*dialog, "CdTable");
    cds->setFocus();
    QTest::keyClick(cds, Qt::Key_Down);
    QTest::keyClick(cds, Qt::Key_Return);
    EXPECT_EQ(zvselect->currentText(), QStringLiteral("Zelvador 12"));
    EXPECT_TRUE(dialog->isVisible());

    // The second Disk Doctor is a various title of CD 12, whose box is unticked.
    auto* various = named<QCheckBox>(form, "CheckVar");
    ASSERT_FALSE(various->isChecked());
    doubleClickRow(*named<QTableView>(*dialog, "DuplicateTable"), 1);
    EXPECT_EQ(zvselect->currentText(), QStringLiteral("Zelvador 12"));
    EXPECT_TRUE(various->isChecked());
    EXPECT_EQ(listed(form), (QStringList{"disk doctor", "Chess\x01"}));
    EXPECT_EQ(named<QListView>(form, "ZVDataList")->currentIndex().row(), 0);
    EXPECT_EQ(named<QLabel>(form, "TxtType")->text(), QStringLiteral("Various"));
    EXPECT_TRUE(dialog->isVisible());

    form.document().replace(makeCatalogue({{.cd = 1, .name = "One"}, {.cd = 2, .name = "one"}}));
    EXPECT_EQ(column(*named<QTableView>(*dialog, "CdTable"), 0), (QStringList{"1", "2"}));
    EXPECT_EQ(named<QPlainTextEdit>(*dialog, "MissingText")->toPlainText(), QStringLiteral("none"));
    EXPECT_EQ(column(*named<QTableView>(*dialog, "DuplicateTable"), 1), (QStringList{"1", "2"}));
    doubleClickRow(*named<QTableView>(*dialog, "DuplicateTable"), 1);
    EXPECT_EQ(zvselect->currentText(), QStringLiteral("Zelvador 02"));
    EXPECT_EQ(named<QLabel>(form, "TxtCD")->text(), QStringLiteral("Zelvador 02"));
}

} // namespace
