#include "app/zelvador1.h"
#include "dialogs/search.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// The expected lists below depend on this order and wording. "paint" is in two names on different
// CDs, "draws" is in the descriptions of the same two titles in different places, and the third
// title has no description. The name with byte 0xc9 begins with an accented capital E in the code
// page.
const std::vector<Title> kTitles = {
    {.cd = 1,
     .category = zv::kCategoryApplication,
     .name = "Paint Shop",
     .publisher = "P1",
     .description = "Draws pictures"},
    {.cd = 1,
     .category = zv::kCategoryGame,
     .name = "Space Race",
     .publisher = "P2",
     .description = "A race game"},
    {.cd = 2, .category = zv::kCategoryGame, .name = "\xc9toile Fighter", .publisher = "P3"},
    {.cd = 2,
     .category = zv::kCategoryApplication,
     .name = "Paint Pro",
     .publisher = "P4",
     .description = "PAINTS and draws"},
};

// Types the text into the Find Text dialog and presses OK (or Cancel with an empty button).
DialogHandler find(const QString& text, const QString& button = QStringLiteral("OK"),
                   QString* offered = nullptr) {
    // Captures by value because the handler runs after find() has returned and its parameters are
    // gone. Only the pointer offered is copied, so the string it points to must live until the
    // dialog has been handled.
    return [=](QWidget* dialog) {
        auto* findText = qobject_cast<TOKBottomDlg*>(dialog);
        ASSERT_NE(findText, nullptr) << dialog->metaObject()->className();
        // Has to be read before setText, which would replace the offered text with the typed one.
        if (offered)
            *offered = findText->Edit1->text();
        findText->Edit1->setText(text);
        pressButton(findText, button);
    };
}

// One search and its outcome: description picks the command, listed is compared including its
// order, and firstPublisher shows that the details belong to the first hit.
struct SearchCase {
    const char* name;
    bool description;
    QString text;
    QStringList listed;
    QString firstPublisher;
};

TEST(Search, NarrowsTheListToTheMatchingTitlesInListOrder) {
    const SearchCase cases[] = {
        {"name, any case, in the middle", false, QStringLiteral("PAINT"), {"Paint Shop", "Paint Pro"}, "P1"},
        {"name, accented letter in another case",
         false,
         QStringLiteral("\u00e9toile"),
         {"\u00c9toile Fighter"},
         "P3"},
        {"description, listed by name", true, QStringLiteral("draws"), {"Paint Shop", "Paint Pro"}, "P1"},
        {"description: a title without one never matches",
         true,
         QStringLiteral("a"),
         {"Paint Shop", "Space Race", "Paint Pro"},
         "P1"},
    };
    for (const SearchCase& search : cases) {
        SCOPED_TRACE(search.name);
        auto opened = openWindow(kTitles);
        TForm1& form = *opened->form;
        QAction* command = search.description ? ui(form).Findindescription1 : ui(form).Findtitle1;
        withModalDialogs([&] { command->trigger(); }, {find(search.text)});
        EXPECT_EQ(listedNames(form), search.listed);
        EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 0);
        EXPECT_EQ(ui(form).TxtPubl->text(), search.firstPublisher);
        EXPECT_TRUE(ui(form).CheckSearch->isChecked());
        EXPECT_TRUE(ui(form).CheckSearch->isEnabled());
        EXPECT_FALSE(ui(form).CheckGame->isEnabled());
        EXPECT_FALSE(ui(form).CheckAppl->isEnabled());
        EXPECT_FALSE(ui(form).CheckVar->isEnabled());
        EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral(" "));
    }
}

struct NotFoundCase {
    const char* name;
    bool description;
    QString text;
    QString message;
};

TEST(Search, WithoutHitsSaysSoAndLeavesTheList) {
    const NotFoundCase cases[] = {
        {"name", false, QStringLiteral("zzz"), QStringLiteral("Search string not found.")},
        {"name, empty text", false, QString(), QStringLiteral("Search string not found.")},
        {"description", true, QStringLiteral("zzz"), QStringLiteral("Searchstring not found.")},
        {"description, empty text", true, QString(), QStringLiteral("Searchstring not found.")},
    };
    for (const NotFoundCase& search : cases) {
        SCOPED_TRACE(search.name);
        auto opened = openWindow(kTitles);
        TForm1& form = *opened->form;
        const QStringList before = listedNames(form);
        MessageBoxRecorder boxes(QMessageBox::Cancel);
        QAction* command = search.description ? ui(form).Findindescription1 : ui(form).Findtitle1;
        withModalDialogs([&] { command->trigger(); }, {find(search.text)});
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, search.message);
        EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Search Result"));
        EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(boxes.boxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(listedNames(form), before);
        EXPECT_FALSE(ui(form).CheckSearch->isChecked());
        EXPECT_TRUE(ui(form).CheckGame->isEnabled());
    }
}

TEST(Search, ALetterTheCodePageLacksNeverMatchesAQuestionMark) {
    // The code page holds no o with double acute: the text must not turn into "Who?".
    for (const bool description : {false, true}) {
        SCOPED_TRACE(description ? "description" : "name");
        auto opened = openWindow({{.name = "Who? Quiz", .description = "Who? Why?"}});
        TForm1& form = *opened->form;
        MessageBoxRecorder boxes;
        QAction* command = description ? ui(form).Findindescription1 : ui(form).Findtitle1;
        withModalDialogs([&] { command->trigger(); }, {find(QStringLiteral("Who\u0151"))});
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, description ? QStringLiteral("Searchstring not found.")
                                                     : QStringLiteral("Search string not found."));
        EXPECT_FALSE(ui(form).CheckSearch->isChecked());
    }
    // A decomposed accent is the code page's letter.
    auto opened = openWindow(kTitles);
    withModalDialogs([&] { ui(*opened->form).Findtitle1->trigger(); },
                     {find(QStringLiteral("e\u0301toile"))});
    EXPECT_EQ(listedNames(*opened->form), QStringList{"\u00c9toile Fighter"});
}

TEST(Search, ASecondSearchLooksOnlyAtTheNarrowedRows) {
    auto opened = openWindow(kTitles);
    TForm1& form = *opened->form;
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("paint"))});
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("pro"))});
    EXPECT_EQ(listedNames(form), QStringList{"Paint Pro"});

    MessageBoxRecorder boxes;
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("space"))});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(listedNames(form), QStringList{"Paint Pro"});
    EXPECT_TRUE(ui(form).CheckSearch->isChecked());
}

TEST(Search, TheDialogOffersTheLastConfirmedTextToBothCommands) {
    auto opened = openWindow(kTitles);
    TForm1& form = *opened->form;
    QString offered;
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("race"), "OK", &offered)});
    EXPECT_TRUE(offered.isEmpty());
    withModalDialogs([&] { ui(form).Findindescription1->trigger(); },
                     {find(QStringLiteral("ignored"), "Cancel", &offered)});
    EXPECT_EQ(offered, QStringLiteral("race"));
    TOKBottomDlg* first = form.findChild<TOKBottomDlg*>();
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); },
                     {find(QStringLiteral("x"), "Cancel", &offered)});
    EXPECT_EQ(offered, QStringLiteral("race"));
    EXPECT_EQ(form.findChildren<TOKBottomDlg*>().size(), 1);
    EXPECT_EQ(form.findChild<TOKBottomDlg*>(), first);
}

TEST(Search, CancelLeavesTheStatusForTitlesAndBlanksItForDescriptions) {
    auto opened = openWindow(kTitles);
    TForm1& form = *opened->form;
    ui(form).StatusPanel->setText(QStringLiteral("Ready."));
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("a"), "Cancel")});
    EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral("Ready."));
    withModalDialogs([&] { ui(form).Findindescription1->trigger(); },
                     {[](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }});
    EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral(" "));
    EXPECT_EQ(listedNames(form).size(), 4);
    EXPECT_FALSE(ui(form).CheckSearch->isChecked());
}

TEST(Search, TheSearchingTextIsOnScreenWhileTheSearchRuns) {
    MessageBoxRecorder boxes;
    auto opened = openWindow(kTitles);
    TForm1& form = *opened->form;
    showWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QString shownWithTheBox;
    // The not-found box comes while the search runs: the status says what is searched for.
    zv::setMessageBoxHandler([&](const zv::MessageBoxRequest&) {
        shownWithTheBox = ui(form).StatusPanel->text();
        return QMessageBox::Ok;
    });
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("nowhere"))});
    EXPECT_EQ(shownWithTheBox, QStringLiteral("Searching for \"nowhere\"..."));
    EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral(" "));
}

TEST(Search, UntickingSearchResultOrChoosingACdBringsBackTheList) {
    for (const bool byCd : {false, true}) {
        SCOPED_TRACE(byCd ? "CD chosen" : "box unticked");
        MessageBoxRecorder startUpWarning;
        auto opened = openWindow(kTitles);
        TForm1& form = *opened->form;
        showWindow(form);
        withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("paint"))});
        ASSERT_EQ(listedNames(form).size(), 2);
        if (byCd)
            chooseCd(form, QStringLiteral("Zelvador 01"));
        else
            click(ui(form).CheckSearch);
        EXPECT_EQ(listedNames(form),
                  byCd ? QStringList({"Paint Shop", "Space Race"})
                       : QStringList({"Paint Shop", "Space Race", "\u00c9toile Fighter", "Paint Pro"}));
        EXPECT_FALSE(ui(form).CheckSearch->isChecked());
        EXPECT_FALSE(ui(form).CheckSearch->isEnabled());
        EXPECT_TRUE(ui(form).CheckGame->isEnabled());
        EXPECT_TRUE(ui(form).CheckAppl->isEnabled());
        EXPECT_TRUE(ui(form).CheckVar->isEnabled());
    }
}

TEST(Search, OpeningACatalogueDuringASearchResultKeepsTheBoxes) {
    auto opened = openWindow(kTitles);
    TForm1& form = *opened->form;
    withModalDialogs([&] { ui(form).Findtitle1->trigger(); }, {find(QStringLiteral("race"))});
    form.OpenDatabase(opened->path);
    EXPECT_EQ(listedNames(form).size(), 4);
    EXPECT_TRUE(ui(form).CheckSearch->isChecked());
    EXPECT_FALSE(ui(form).CheckGame->isEnabled());
}

// Descriptions in RTF are searched by the text the description view shows; the window and
// zvtool give the same hits.
TEST(Search, RtfDescriptionsAreSearchedByTheirShownTextInTheWindowAndInZvtool) {
    const std::vector<Title> titles = {
        {.cd = 1,
         .category = zv::kCategoryGame,
         .name = "Bistro",
         .description = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 A little caf\\'e9 "
                        "with \\b bold\\b0  coffee\\par}"},
        {.cd = 1,
         .category = zv::kCategoryApplication,
         .name = "Notes",
         .description = "Plain words about rtf and Arial, a little caf\xe9 too"},
        {.cd = 2,
         .category = zv::kCategoryGame,
         .name = "Letters",
         .description = "{\\rtf1{\\*\\generator Writer;}Caf\\u233? cr\\'e8me \\u8364?5}"},
        {.cd = 2,
         .category = zv::kCategoryApplication,
         .name = "Empty",
         .description = "{\\rtf1{\\fonttbl{\\f0 Courier;}}}"},
    };
    struct Row {
        QString text;
        QStringList hits;
    };
    const Row rows[] = {
        {QStringLiteral("little caf\u00e9"), {"Bistro", "Notes"}},
        {QStringLiteral("LITTLE CAF\u00c9"), {"Bistro", "Notes"}},
        {QStringLiteral("bold coffee"), {"Bistro"}},
        {QStringLiteral("caf\u00e9 cr\u00e8me \u20ac5"), {"Letters"}},
        {QStringLiteral("rtf"), {"Notes"}},
        {QStringLiteral("arial"), {"Notes"}},
        {QStringLiteral("fs20"), {}},
        {QStringLiteral("caf\\'e9"), {}},
        {QStringLiteral("courier"), {}},
        {QStringLiteral("writer"), {}},
    };
    auto opened = openWindow(titles);
    TForm1& form = *opened->form;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        MessageBoxRecorder boxes;
        withModalDialogs([&] { ui(form).Findindescription1->trigger(); }, {find(row.text)});
        const QStringList shown = boxes.boxes().empty() ? listedNames(form) : QStringList();
        EXPECT_EQ(shown, row.hits);
        if (ui(form).CheckSearch->isChecked())
            click(ui(form).CheckSearch);

        QProcess zvtool;
        zvtool.start(QStringLiteral(ZV_BIN_DIR "/zvtool"),
                     {QStringLiteral("search"), opened->path, QStringLiteral("--description"), row.text});
        ASSERT_TRUE(zvtool.waitForFinished(30000));
        ASSERT_EQ(zvtool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zvtool.exitCode(), row.hits.isEmpty() ? 1 : 0);
        const QString printed = QString::fromUtf8(zvtool.readAllStandardOutput());
        EXPECT_EQ(printed.split(u'\n', Qt::SkipEmptyParts), shown);
    }
    // The view shows the words that were found.
    EXPECT_EQ(listedNames(form).first(), QStringLiteral("Bistro"));
    EXPECT_EQ(ui(form).RichEdit1->toPlainText(), QStringLiteral("A little caf\u00e9 with bold coffee"));
}

} // namespace
