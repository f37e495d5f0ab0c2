#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

TEST(CdSelector, ListsAllFirstThenOneEntryPerCdInNumericOrder) {
    // A menu writes "Zelvador 3", a catalogue "Zelvador 03": one CD, one entry. "Zelvador 0-5"
    // (CD -5) names no number and comes last.
    const std::vector<std::string> labels = {"Zelvador 11", "Zelvador 100", "Zelvador 09", "Zelvador 10",
                                             "Zelvador 3",  "Zelvador 03",  "Zelvador 0-5"};
    auto opened = openWindow({{.cd = 9, .name = "Nine"}}, &labels);
    EXPECT_EQ(selectorEntries(*opened->form), (QStringList{"All", "Zelvador 03", "Zelvador 09", "Zelvador 10",
                                                           "Zelvador 11", "Zelvador 100", "Zelvador 0-5"}));
    EXPECT_EQ(ui(*opened->form).zvselect->currentIndex(), 0);
    EXPECT_EQ(opened->form->currentCdFilter(), 0);
    // The catalogue keeps every label; only the selector shows one per CD.
    EXPECT_EQ(opened->form->catalogue().GetCdLabels().size(), labels.size());
}

// One choice: the entry picked, the number it must be read as, and the names then listed, in
// catalogue order.
struct CdChoice {
    const char* name;
    QString entry;
    std::int32_t cdFilter;
    QStringList listed;
};

TEST(CdSelector, ChoosingAnEntryListsItsCd) {
    const std::vector<Title> titles = {
        {.cd = 10, .name = "Ten"}, {.cd = 100, .name = "Hundred"}, {.cd = 11, .name = "Eleven"},
        {.cd = 5, .name = "Five"}, {.cd = 0, .name = "Zero"},      {.cd = 7, .name = "Seven"},
    };
    const std::vector<std::string> labels = {"Zelvador 10", "Zelvador 100", "Zelvador 11", "Zelvador 05",
                                             "Zelvador 5",  "Zelvador 00",  "Zelvador 7"};
    const QStringList everything{"Ten", "Hundred", "Eleven", "Five", "Zero", "Seven"};
    const CdChoice choices[] = {
        {"CD 100 is not CD 10", "Zelvador 100", 100, {"Hundred"}},
        {"CD 10 is not CD 100", "Zelvador 10", 10, {"Ten"}},
        {"leading zero", "Zelvador 05", 5, {"Five"}},
        {"no leading zero", "Zelvador 7", 7, {"Seven"}},
        {"CD 0 stands for all", "Zelvador 00", 0, everything},
        {"All", "All", 0, everything},
    };
    for (const CdChoice& choice : choices) {
        SCOPED_TRACE(choice.name);
        auto opened = openWindow(titles, &labels);
        TForm1& form = *opened->form;
        if (choice.entry == QStringLiteral("All"))
            chooseCd(form, QStringLiteral("Zelvador 11"));
        chooseCd(form, choice.entry);
        EXPECT_EQ(ui(form).zvselect->currentText(), choice.entry);
        EXPECT_EQ(form.currentCdFilter(), choice.cdFilter);
        EXPECT_EQ(listedNames(form), choice.listed);
        EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 0);
    }
}

bool inSearchResult(const TForm1& form) {
    return ui(form).CheckSearch->isChecked() && ui(form).CheckSearch->isEnabled() &&
           !ui(form).CheckGame->isEnabled() && !ui(form).CheckAppl->isEnabled() &&
           !ui(form).CheckVar->isEnabled();
}

// A search for a text the listed titles hold: the list is a search result.
void enterSearchResult(TForm1& form, const QString& text) {
    form.SearchTitles(text);
    ASSERT_TRUE(inSearchResult(form));
}

// Two choices in a row, with the search state entered between them; endsSearchResult tells whether
// the second must end it.
struct Rechoice {
    const char* name;
    QString first;
    QString again;
    bool endsSearchResult;
};

TEST(CdSelector, ARealChangeEndsASearchResultAndASameChoiceDoesNothing) {
    const std::vector<std::string> labels = {"Zelvador 05", "Zelvador 7", "Zelvador 12"};
    const Rechoice cases[] = {
        {"another CD", "Zelvador 12", "Zelvador 05", true},
        {"All from a CD", "Zelvador 12", "All", true},
        {"same CD from 10 up", "Zelvador 12", "Zelvador 12", false},
        {"same entry without a leading zero", "Zelvador 7", "Zelvador 7", false},
        {"a leading zero always counts as a change", "Zelvador 05", "Zelvador 05", true},
    };
    for (const Rechoice& rechoice : cases) {
        SCOPED_TRACE(rechoice.name);
        auto opened = openWindow({{.cd = 5, .category = zv::kCategoryGame, .name = "Five"},
                                  {.cd = 5, .name = "Five tool"},
                                  {.cd = 12, .category = zv::kCategoryVarious, .name = "Twelve"},
                                  {.cd = 12, .name = "Twelve tool"},
                                  {.cd = 7, .name = "Seven tool"}},
                                 &labels);
        TForm1& form = *opened->form;
        chooseCd(form, rechoice.first);
        click(ui(form).CheckGame);
        enterSearchResult(form, QStringLiteral("tool"));
        chooseCd(form, rechoice.again);
        EXPECT_EQ(inSearchResult(form), !rechoice.endsSearchResult);
        if (rechoice.endsSearchResult) {
            EXPECT_FALSE(ui(form).CheckSearch->isChecked());
            EXPECT_FALSE(ui(form).CheckSearch->isEnabled());
            EXPECT_FALSE(ui(form).CheckGame->isChecked()) << "ticks are left alone";
        }
    }
}

TEST(CdSelector, ProgramSelectionRaisesNoChange) {
    auto opened = openWindow({{.cd = 4, .name = "Four"}, {.cd = 7, .name = "Seven"}});
    TForm1& form = *opened->form;
    ui(form).zvselect->setCurrentIndex(2);
    EXPECT_EQ(form.currentCdFilter(), 0);
    EXPECT_EQ(listedNames(form), (QStringList{"Four", "Seven"}));
}

TEST(CdSelector, ANegativeCdLabelShowsTheConversionErrorAndChangesNothing) {
    // CD -5 gets the label "Zelvador 0-5", which is no number.
    auto opened = openWindow({{.cd = -5, .name = "Minus"}, {.cd = 3, .name = "Three"}});
    TForm1& form = *opened->form;
    chooseCd(form, QStringLiteral("Zelvador 03"));
    enterSearchResult(form, QStringLiteral("Three"));

    MessageBoxRecorder boxes;
    chooseCd(form, QStringLiteral("Zelvador 0-5"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("'0-5' is not a valid integer value."));
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Zelvador Database"));
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(form.currentCdFilter(), 3);
    EXPECT_EQ(listedNames(form), QStringList{"Three"});
    EXPECT_TRUE(inSearchResult(form));
    EXPECT_EQ(ui(form).zvselect->currentText(), QStringLiteral("Zelvador 0-5"));
}

TEST(CdSelector, EmptyBeforeAnyCatalogue) {
    MessageBoxRecorder boxes;
    TForm1 form;
    EXPECT_EQ(ui(form).zvselect->count(), 0);
    EXPECT_EQ(ui(form).ZVDataList->model()->rowCount(), 0);
    const bool dialog = withModalDialog([&] { ui(form).Script1->trigger(); }, [](QWidget*) {});
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(boxes.boxes().empty());
}

struct Ticks {
    const char* name;
    bool games;
    bool applications;
    bool various;
    QStringList listed;
};

TEST(CategoryFilter, TicksDecideTheListedCategories) {
    const std::vector<Title> titles = {
        {.category = zv::kCategoryApplication, .name = "Tool"},
        {.category = zv::kCategoryGame, .name = "Game"},
        {.category = 0, .name = "Nothing"},
        {.category = zv::kCategoryVarious, .name = "Misc"},
        {.category = 7, .name = "Seven"},
    };
    const Ticks cases[] = {
        {"as at start", true, true, false, {"Tool", "Game", "Nothing", "Seven"}},
        {"all three", true, true, true, {"Tool", "Game", "Nothing", "Misc", "Seven"}},
        {"none lists only unknown categories", false, false, false, {"Nothing", "Seven"}},
        {"various only", false, false, true, {"Nothing", "Misc", "Seven"}},
        {"games only", true, false, false, {"Game", "Nothing", "Seven"}},
    };
    for (const Ticks& ticks : cases) {
        SCOPED_TRACE(ticks.name);
        auto opened = openWindow(titles);
        TForm1& form = *opened->form;
        for (auto [box, wanted] :
             {std::pair{ui(form).CheckGame, ticks.games}, std::pair{ui(form).CheckAppl, ticks.applications},
              std::pair{ui(form).CheckVar, ticks.various}})
            if (box->isChecked() != wanted)
                click(box);
        EXPECT_EQ(ui(form).CheckGame->isChecked(), ticks.games);
        EXPECT_EQ(ui(form).CheckVar->isChecked(), ticks.various);
        EXPECT_EQ(listedNames(form), ticks.listed);
        EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 0);
    }
}

TEST(CategoryFilter, ATickCountsWhileTheBoxIsDisabled) {
    auto opened = openWindow({{.category = zv::kCategoryGame, .name = "Game"},
                              {.category = zv::kCategoryVarious, .name = "Misc"}});
    TForm1& form = *opened->form;
    click(ui(form).CheckGame);
    click(ui(form).CheckVar);
    enterSearchResult(form, QStringLiteral("Misc"));
    form.FillTitleList();
    EXPECT_EQ(listedNames(form), QStringList{"Misc"});
}

TEST(CategoryFilter, ACdWithOnlyUntickedCategoriesBlanksThePanel) {
    auto opened = openWindow({{.cd = 2, .category = zv::kCategoryVarious, .name = "Misc", .publisher = "P"},
                              {.cd = 3, .category = zv::kCategoryGame, .name = "Game"}});
    TForm1& form = *opened->form;
    chooseCd(form, QStringLiteral("Zelvador 02"));
    EXPECT_TRUE(listedNames(form).isEmpty());
    for (QLabel* label : {ui(form).TxtCD, ui(form).TxtType, ui(form).TxtSize, ui(form).TxtPubl,
                          ui(form).TxtSubject, ui(form).TxtDisc})
        EXPECT_EQ(label->text(), QStringLiteral(" ")) << label->objectName().toStdString();
    EXPECT_FALSE(ui(form).Script1->isEnabled());
}

// The strings are the texts expected in the panel for this one title; script tells whether the
// script command must be enabled.
struct Details {
    const char* name;
    Title title;
    QString cd, type, size, publisher, subject, disc, description;
    bool script;
};

// A long name is cut the same way whatever comes first in the list: the rows are the list's width,
// nothing scrolls sideways, and the cut name is shown whole in a tooltip.
TEST(TitleList, ALongNameIsShownTheSameWayWhateverTheCdChoice) {
    const std::string longName = "The Complete Encyclopedia of Everything Ever Written, Deluxe Edition";
    // Under "All" a short name comes first; under CD 7 the long one does.
    auto opened = openWindow({{.cd = 2, .name = "Ab"}, {.cd = 7, .name = longName}, {.cd = 7, .name = "Cd"}});
    TForm1& form = *opened->form;
    const MessageBoxRecorder startUp; // the default file is missing here
    showWindow(form);
    const auto rowOf = [&](const QString& name) {
        const QAbstractItemModel* model = ui(form).ZVDataList->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, 0);
        return QModelIndex();
    };
    const auto tooltipAt = [&](const QModelIndex& index) {
        const QPoint at = ui(form).ZVDataList->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, ui(form).ZVDataList->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(ui(form).ZVDataList->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString name = QString::fromStdString(longName);
    std::vector<QRect> rows;
    for (const char* choice : {"All", "Zelvador 07", "All"}) {
        SCOPED_TRACE(choice);
        if (ui(form).zvselect->currentText() != QLatin1String(choice))
            chooseCd(form, QString::fromLatin1(choice));
        const QModelIndex index = rowOf(name);
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(ui(form).ZVDataList->horizontalScrollBar()->maximum(), 0);
        rows.push_back(ui(form).ZVDataList->visualRect(index));
        EXPECT_EQ(rows.back().width(), ui(form).ZVDataList->viewport()->width());
        EXPECT_EQ(tooltipAt(index), name);
        // A name that fits has none: the long name's tooltip goes.
        tooltipAt(rowOf(QStringLiteral("Cd")));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }
    EXPECT_EQ(rows[0].width(), rows[1].width());
    EXPECT_EQ(rows[1].width(), rows[2].width());
}

TEST(DetailsPanel, ShowsTheSelectedTitle) {
    const Details cases[] = {
        {"everything",
         {.cd = 7,
          .category = zv::kCategoryGame,
          .name = "Full",
          .subject = "Puzzle",
          .sizeMb = 12,
          .publisher = "Pub Co",
          .description = "First line\r\nSecond line",
          .script = "run.bat",
          .disc = 2},
         "Zelvador 07",
         "Game",
         "12 Mb",
         "Pub Co",
         "Puzzle",
         "2",
         "First line\nSecond line",
         true},
        {"no size, texts kept",
         {.cd = 12,
          .category = zv::kCategoryApplication,
          .name = "Sizeless",
          .subject = "Editor",
          .sizeMb = 0,
          .publisher = "Maker"},
         "Zelvador 12",
         "Application",
         " ",
         "Maker",
         "Editor",
         "1",
         "",
         false},
        {"absent texts and an empty script",
         {.cd = 3, .category = 9, .name = "Bare", .sizeMb = 1, .script = ""},
         "Zelvador 03",
         "Unknown",
         "1 Mb",
         "",
         "",
         "1",
         "",
         false},
        {"markup stays text",
         {.cd = 5,
          .category = zv::kCategoryGame,
          .name = "<b>Bold</b>",
          .subject = "<i>x</i>",
          .publisher = "<img src=\"file:///etc/passwd\">"},
         "Zelvador 05",
         "Game",
         " ",
         "<img src=\"file:///etc/passwd\">",
         "<i>x</i>",
         "1",
         "",
         false},
        {"code page bytes",
         {.cd = 4,
          .category = zv::kCategoryGame,
          .name = "Caf\xe9",
          .publisher = "M\xfcller",
          .description = "\xa9 1997"},
         "Zelvador 04",
         "Game",
         " ",
         QStringLiteral("M\u00fcller"),
         "",
         "1",
         QStringLiteral("\u00a9 1997"),
         false},
    };
    for (const Details& details : cases) {
        SCOPED_TRACE(details.name);
        auto opened = openWindow({details.title});
        TForm1& form = *opened->form;
        EXPECT_EQ(ui(form).TxtCD->text(), details.cd);
        EXPECT_EQ(ui(form).TxtType->text(), details.type);
        EXPECT_EQ(ui(form).TxtSize->text(), details.size);
        EXPECT_EQ(ui(form).TxtPubl->text(), details.publisher);
        EXPECT_EQ(ui(form).TxtSubject->text(), details.subject);
        EXPECT_EQ(ui(form).TxtDisc->text(), details.disc);
        EXPECT_EQ(ui(form).RichEdit1->toPlainText(), details.description);
        EXPECT_EQ(ui(form).Script1->isEnabled(), details.script);
        EXPECT_GE(ui(form).TxtPubl->width(), ui(form).TxtPubl->sizeHint().width());
        // A text from the file is never taken for markup (and never loads what markup names).
        for (QLabel* label : {ui(form).TxtPubl, ui(form).TxtSubject})
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST(DetailsPanel, AnEmptyCatalogueShowsBlanks) {
    auto opened = openWindow({});
    TForm1& form = *opened->form;
    EXPECT_EQ(selectorEntries(form), QStringList{"All"});
    for (QLabel* label : {ui(form).TxtCD, ui(form).TxtType, ui(form).TxtSize, ui(form).TxtPubl,
                          ui(form).TxtSubject, ui(form).TxtDisc})
        EXPECT_EQ(label->text(), QStringLiteral(" ")) << label->objectName().toStdString();
    EXPECT_TRUE(ui(form).RichEdit1->toPlainText().isEmpty());
    EXPECT_FALSE(ui(form).Script1->isEnabled());
}

TEST(DetailsPanel, FollowsTheUsersRowByMouseAndKeyboard) {
    MessageBoxRecorder startUpWarning;
    auto opened = openWindow({{.cd = 1, .name = "With script", .publisher = "One", .script = "setup"},
                              {.cd = 2, .name = "Without", .publisher = "Two"},
                              {.cd = 3, .name = "Third", .publisher = "Three", .script = "go"}});
    TForm1& form = *opened->form;
    showWindow(form);
    EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("One"));
    EXPECT_TRUE(ui(form).Script1->isEnabled());

    ui(form).ZVDataList->setFocus();
    QTest::keyClick(ui(form).ZVDataList, Qt::Key_Down);
    EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Two"));
    EXPECT_FALSE(ui(form).Script1->isEnabled());

    const QRect third = ui(form).ZVDataList->visualRect(ui(form).ZVDataList->model()->index(2, 0));
    QTest::mouseClick(ui(form).ZVDataList->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Three"));
    EXPECT_TRUE(ui(form).Script1->isEnabled());

    // Ctrl+click on the selected row keeps it selected.
    QTest::mouseClick(ui(form).ZVDataList->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    EXPECT_EQ(ui(form).ZVDataList->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Three"));

    // A click below the last row, with or without Ctrl, keeps the row and its details.
    QWidget* rows = ui(form).ZVDataList->viewport();
    const QPoint below(third.center().x(), third.bottom() + (rows->height() - third.bottom()) / 2);
    ASSERT_FALSE(ui(form).ZVDataList->indexAt(below).isValid());
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ControlModifier}) {
        QTest::mouseClick(rows, Qt::LeftButton, modifier, below);
        EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 2);
        EXPECT_EQ(ui(form).ZVDataList->selectionModel()->selectedRows().value(0).row(), 2);
        EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Three"));
    }
}

TEST(DescriptionView, ShowsRtfAsRichText) {
    auto opened = openWindow(
        {{.name = "Rich",
          .description =
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b Bold} end <i>kept</i>\\par}"}});
    TForm1& form = *opened->form;
    const QString shown = ui(form).RichEdit1->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("<i>kept</i>"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("rtf")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Arial")));
    const int bold = shown.indexOf(QStringLiteral("Bold"));
    ASSERT_GE(bold, 0) << shown.toStdString();
    QTextCursor cursor(ui(form).RichEdit1->document());
    cursor.setPosition(bold + 1);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(shown.indexOf(QStringLiteral("Plain")) + 1);
    EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST(DescriptionView, ShowsOtherTextAsPlainText) {
    auto opened = openWindow({{.name = "Tagged", .description = "<b>not bold</b> {\\rtf later"}});
    EXPECT_EQ(ui(*opened->form).RichEdit1->toPlainText(), QStringLiteral("<b>not bold</b> {\\rtf later"));
}

TEST(DescriptionView, IsAViewThatSelectsAndCopiesButTakesNoTextOrDrop) {
    auto opened = openWindow({{.name = "Shown", .description = "What the CD says"}});
    TForm1& form = *opened->form;
    QTest::keyClicks(ui(form).RichEdit1, QStringLiteral("typed"));
    QTest::keyClick(ui(form).RichEdit1, Qt::Key_Backspace);
    EXPECT_EQ(ui(form).RichEdit1->toPlainText(), QStringLiteral("What the CD says"));
    QTest::keyClick(ui(form).RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ui(form).RichEdit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("What the CD says"));
    // A dropped file goes past the view to the window.
    EXPECT_FALSE(ui(form).RichEdit1->acceptDrops());
    EXPECT_FALSE(ui(form).RichEdit1->viewport()->acceptDrops());
}

} // namespace
