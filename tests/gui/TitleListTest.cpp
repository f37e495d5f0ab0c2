// The title list of the window: its model's contract and its rows while the import asks.
#include "app/zelvador1.h"
#include "dialogs/UpdateDlg.h"
#include "gui/support/WindowFixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zvtest;

TEST(TitleListModel, KeepsTheContractInTheWindowThroughOpenImportAndSearch) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}, {.cd = 2, .name = "old2"}});
    TForm1& form = *opened->form;
    QAbstractItemModelTester tester(ui(form).ZVDataList->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString menu = writeMenu(opened->folder, {{"ZV001A", {"new1"}}, {"ZV003A", {"new3"}}});
    withModalDialogs([&] { form.ImportFromMenu(menu); },
                     {[](QWidget* dialog) { pressButton(dialog, QStringLiteral("Yes")); }});
    EXPECT_EQ(listedNames(form), (QStringList{"new1", "new3", "old2"}));
    form.SearchTitles(QStringLiteral("new"));
    EXPECT_EQ(listedNames(form), (QStringList{"new1", "new3"}));
    MessageBoxRecorder boxes;
    form.OpenDatabase(opened->path);
    EXPECT_EQ(listedNames(form), (QStringList{"old1", "old2"}));
}

TEST(TitleList, KeepsShowingItsRowsWhileAQuestionOrABoxIsUp) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}, {.cd = 2, .name = "old2"}});
    TForm1& form = *opened->form;
    QTest::keyClick(ui(form).ZVDataList, Qt::Key_Down);
    const QString menu = writeMenu(opened->folder, {{"ZV001A", {"new1"}}});
    const QString empty = opened->folder.filePath(QStringLiteral("empty.exe"));
    QFile(empty).open(QIODevice::WriteOnly);
    QStringList duringQuestion;
    QStringList duringBox;
    QString detailsDuringBox;
    const zv::MessageBoxHandler previous = zv::setMessageBoxHandler([&](const zv::MessageBoxRequest&) {
        // The box of the source that cannot be read, not the list of such sources at the end.
        if (!duringBox.isEmpty())
            return QMessageBox::Ok;
        duringBox = listedNames(form);
        detailsDuringBox = ui(form).TxtCD->text();
        return QMessageBox::Ok;
    });
    withModalDialogs(
        [&] {
            form.ImportFromMenus({empty, menu});
        },
        {[&](QWidget* dialog) {
            duringQuestion = listedNames(form);
            pressButton(dialog, QStringLiteral("Yes"));
        }});
    zv::setMessageBoxHandler(previous);
    EXPECT_EQ(duringBox, (QStringList{"old1", "old2"}));
    EXPECT_EQ(detailsDuringBox, QStringLiteral("Zelvador 02"));
    EXPECT_EQ(duringQuestion, (QStringList{"old1", "old2"}));
    EXPECT_EQ(listedNames(form), (QStringList{"new1", "old2"}));
}
