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
        duringBox = listedNames(form);
        detailsDuringBox = ui(form).TxtCD->text();
        return QMessageBox::Ok;
    });
    // The box of a source that cannot be read, then the question of one that can.
    form.ImportFromMenus({empty});
    withModalDialogs([&] { form.ImportFromMenus({menu}); }, {[&](QWidget* dialog) {
                         duringQuestion = listedNames(form);
                         pressButton(dialog, QStringLiteral("Yes"));
                     }});
    zv::setMessageBoxHandler(previous);
    EXPECT_EQ(duringBox, (QStringList{"old1", "old2"}));
    EXPECT_EQ(detailsDuringBox, QStringLiteral("Zelvador 02"));
    EXPECT_EQ(duringQuestion, (QStringList{"old1", "old2"}));
    EXPECT_EQ(listedNames(form), (QStringList{"new1", "old2"}));
}

// A menu large enough for the import to drop replaced titles while it runs: the list, and the
// details of its selected row, read the catalogue as it was at every question.
TEST(TitleList, ReadsTheCatalogueAsItWasAtEveryQuestionOfALargeImport) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}, {.cd = 50, .name = "old50"}});
    TForm1& form = *opened->form;
    std::vector<MenuEntry> entries;
    for (int cd = 2; cd <= 9; ++cd) {
        MenuEntry entry{QStringLiteral("ZV%1A").arg(cd, 3, 10, QLatin1Char('0')), {}};
        for (int i = 0; i < 700; ++i)
            entry.titles.push_back("cd" + std::to_string(cd) + "-" + std::to_string(i));
        entries.push_back(entry);
    }
    entries.push_back({QStringLiteral("ZV001A"), {"new1"}});
    entries.push_back({QStringLiteral("ZV050A"), {"new50"}});
    const QString menu = writeMenu(opened->folder, entries);
    std::vector<QStringList> atQuestions;
    const auto answerYes = [&](QWidget* dialog) {
        atQuestions.push_back(listedNames(form) << ui(form).TxtCD->text());
        pressButton(dialog, QStringLiteral("Yes"));
    };
    EXPECT_EQ(withModalDialogs([&] { form.ImportFromMenu(menu); }, {answerYes, answerYes}), 2);
    ASSERT_EQ(atQuestions.size(), 2U);
    EXPECT_EQ(atQuestions[0], (QStringList{"old1", "old50", "Zelvador 01"}));
    EXPECT_EQ(atQuestions[1], (QStringList{"old1", "old50", "Zelvador 01"}));
    EXPECT_EQ(ui(form).ZVDataList->model()->rowCount(), 8 * 700 + 2);
    EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 0);
}
