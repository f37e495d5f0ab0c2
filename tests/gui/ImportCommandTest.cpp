#include "HostileMenus.h"
#include "ImageWriter.h"
#include "app/zelvador1.h"
#include "dialogs/UpdateDlg.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace zvtest;

namespace {

// The status texts as they reach the screen, each once.
class StatusPainted : public QObject {
public:
    // The filter is installed on the panel from outside, so the label needs no subclass. Declare
    // the watcher after the form, so that it goes first.
    explicit StatusPainted(QLabel* panel) : panel(panel) { panel->installEventFilter(this); }
    QStringList texts;

protected:
    // Notes the text when a paint event arrives, so a text replaced before any paint is not
    // counted. Only a repeat of the last text is dropped: "Zelvador 001" is listed twice if
    // "Zelvador 002" was painted between. Returning false lets the label go on to paint itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QString shown = panel->text();
        if (watched == panel && event->type() == QEvent::Paint && !shown.isEmpty() &&
            (texts.isEmpty() || texts.last() != shown))
            texts << shown;
        return false;
    }

private:
    QLabel* panel;
};

// Makes a handler that notes the question and then answers it. The button text is copied into the
// handler, but the list is held by pointer and must outlive the import. "Esc" is sent as a key;
// anything else is taken as a button's text.
DialogHandler answerUpdate(const QString& button, QStringList* questions) {
    return [button, questions](QWidget* dialog) {
        auto* update = qobject_cast<TTUpdateDlg*>(dialog);
        ASSERT_NE(update, nullptr) << dialog->metaObject()->className();
        questions->append(update->message);
        if (button == QStringLiteral("Esc"))
            QTest::keyClick(update, Qt::Key_Escape);
        else
            pressButton(update, button);
    };
}

TEST(Import, TheFileDialogOffersTheMenuProgramEveryTime) {
    auto opened = openWindow({{.name = "x"}});
    TForm1& form = *opened->form;
    for (int time = 0; time < 2; ++time) {
        const bool shown = withModalDialog(
            [&] { ui(form).Import1->trigger(); },
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog, ui(form).OpenDialog1);
                EXPECT_EQ(ui(form).OpenDialog1->windowTitle(), QStringLiteral("Open Zelvador Database"));
                // Menus and images at once first, so that no image is hidden.
                EXPECT_EQ(ui(form).OpenDialog1->nameFilters(),
                          (QStringList{QStringLiteral("Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)"),
                                       QStringLiteral("Executable files (*.exe)"),
                                       QStringLiteral("CD images (*.iso *.bin *.cue *.nrg)")}));
                EXPECT_EQ(ui(form).OpenDialog1->selectedNameFilter(),
                          ui(form).OpenDialog1->nameFilters().value(0));
                EXPECT_EQ(ui(form).OpenDialog1->defaultSuffix(), QStringLiteral("EXE"));
                // Several menus and images may be picked at once.
                EXPECT_EQ(ui(form).OpenDialog1->fileMode(), QFileDialog::ExistingFiles);
                EXPECT_EQ(QFileInfo(ui(form).OpenDialog1->selectedFiles().value(0)).fileName(),
                          QStringLiteral("menu95.exe"));
                ui(form).OpenDialog1->selectFile(QStringLiteral("other.exe"));
                pressButton(dialog, QStringLiteral("Cancel"));
            });
        EXPECT_TRUE(shown);
    }
    EXPECT_FALSE(ui(form).Save1->isEnabled());
    EXPECT_FALSE(form.isModified());
}

TEST(Import, IntoAnEmptyCatalogueAsksNothingAndShowsTheNewCatalogue) {
    QTemporaryDir empty;
    WorkingDirectory inside(empty.path());
    MessageBoxRecorder startUpWarning;
    TForm1 form;
    showWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    StatusPainted status(ui(form).StatusPanel);
    const QString menu = writeMenu(empty, {{"ZV035G", {"Zeta", "alpha"}}, {"ZV007A", {"Beta"}}});
    QStringList questions;
    const int dialogs = withModalDialogs([&] { ui(form).Import1->trigger(); },
                                         {[&](QWidget* dialog) { chooseFile(dialog, menu); }});
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(status.texts,
              (QStringList{"Importing resources...", "Zelvador 035", "Zelvador 007", "Sorting list..."}));
    EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral("Ready."));
    EXPECT_EQ(selectorEntries(form), (QStringList{"All", "Zelvador 7", "Zelvador 35"}));
    EXPECT_EQ(listedNames(form), (QStringList{"Beta", "Zeta", "alpha"}));
    EXPECT_TRUE(form.isModified());
    EXPECT_TRUE(ui(form).Save1->isEnabled());
    EXPECT_TRUE(ui(form).SaveAs1->isEnabled());
}

// A menu and a CD image picked together: one question round, one list at the end.
TEST(Import, SeveralFilesPickedAtOnceAreOneImportAnsweredOnce) {
    MessageBoxRecorder boxes;
    auto opened = openWindow({{.cd = 1, .category = zv::kCategoryApplication, .name = "old1"},
                              {.cd = 2, .category = zv::kCategoryGame, .name = "old2"}});
    TForm1& form = *opened->form;
    showWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString menu = writeMenu(opened->folder, {{"ZV001A", {"new1"}}}, QStringLiteral("first.exe"));
    QTemporaryDir inside;
    const QString imageMenu = writeMenu(inside, {{"ZV002G", {"new2"}}, {"ZV001A", {"newer1"}}});
    QFile imageMenuFile(imageMenu);
    ASSERT_TRUE(imageMenuFile.open(QIODevice::ReadOnly));
    const QByteArray image = zv::menuwriter::IsoImage({{"menu95.exe", imageMenuFile.readAll()}});
    if (image.isEmpty())
        GTEST_SKIP() << "xorriso is needed to make the image";
    const QString imagePath = opened->folder.filePath(QStringLiteral("second.iso"));
    QFile imageFile(imagePath);
    ASSERT_TRUE(imageFile.open(QIODevice::WriteOnly) && imageFile.write(image) == image.size());
    imageFile.close();

    StatusPainted status(ui(form).StatusPanel);
    QStringList questions;
    const int dialogs = withModalDialogs([&] { ui(form).Import1->trigger(); },
                                         {[&](QWidget* dialog) {
                                              ui(form).OpenDialog1->selectNameFilter(
                                                  ui(form).OpenDialog1->nameFilters().value(2));
                                              chooseFiles(dialog, {menu, imagePath});
                                          },
                                          answerUpdate("Yes to All", &questions)});
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(recordNames(form.catalogue()), (std::vector<std::string>{"new2", "newer1"}));
    // While the question is up, the status names the source and the entry it is about.
    EXPECT_EQ(status.texts,
              (QStringList{"Importing resources from first.exe...", "Reading first.exe, entry 1 of 1",
                           "Importing resources from first.exe...", "Zelvador 001",
                           "Importing resources from second.iso...", "Zelvador 002", "Zelvador 001",
                           "Sorting list..."}));
    EXPECT_EQ(listedNames(form), (QStringList{"new2", "newer1"}));
    EXPECT_EQ(selectorEntries(form), (QStringList{"All", "Zelvador 01", "Zelvador 02"}));
    EXPECT_TRUE(form.isModified());
    EXPECT_TRUE(ui(form).Save1->isEnabled());
}

TEST(Import, OfSeveralSourcesNamesEachBeforeOpeningAndTheUnreadableAtTheEnd) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}});
    TForm1& form = *opened->form;
    const QString first = writeMenu(opened->folder, {{"ZV002A", {"new2"}}}, QStringLiteral("first.exe"));
    const QString empty = opened->folder.filePath(QStringLiteral("empty.exe"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString missing = opened->folder.filePath(QStringLiteral("missing.exe"));
    QStringList statusDuringBoxes;
    std::vector<zv::MessageBoxRequest> boxes;
    const zv::MessageBoxHandler previous =
        zv::setMessageBoxHandler([&](const zv::MessageBoxRequest& request) {
            statusDuringBoxes << ui(form).StatusPanel->text();
            boxes.push_back(request);
            return QMessageBox::Ok;
        });
    form.ImportFromMenus({first, empty, missing});
    zv::setMessageBoxHandler(previous);
    // No box for each: one at the end, each source with its reason.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(statusDuringBoxes, QStringList{"Ready."});
    EXPECT_EQ(boxes[0].text, QStringLiteral("These files could not be read and were not imported:\n") +
                                 empty + QStringLiteral(": Unable to create memory mapping\n") + missing +
                                 QStringLiteral(": Unable to open file"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Import"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(listedNames(form), (QStringList{"new2", "old1"}));
    // One source tells about itself in its own box, and no list follows.
    boxes.clear();
    const zv::MessageBoxHandler again = zv::setMessageBoxHandler([&](const zv::MessageBoxRequest& request) {
        boxes.push_back(request);
        return QMessageBox::Ok;
    });
    form.ImportFromMenu(empty);
    zv::setMessageBoxHandler(again);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(Import, AMenuNamedWithoutSuffixIsFoundWhateverTheCaseOfItsSuffix) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}});
    TForm1& form = *opened->form;
    // The dialog adds "EXE"; the file on disk ends in ".exe".
    writeMenu(opened->folder, {{"ZV002A", {"new2"}}});
    MessageBoxRecorder boxes;
    withModalDialog(
        [&] { ui(form).Import1->trigger(); },
        [&](QWidget* dialog) { chooseFile(dialog, opened->folder.filePath(QStringLiteral("menu95"))); });
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(listedNames(form), (QStringList{"new2", "old1"}));
}

TEST(Import, ResetsTheCdFilterToAll) {
    auto opened = openWindow({{.cd = 4, .name = "Four"}, {.cd = 5, .name = "Five"}});
    TForm1& form = *opened->form;
    chooseCd(form, QStringLiteral("Zelvador 05"));
    ASSERT_EQ(listedNames(form), QStringList{"Five"});
    form.ImportFromMenu(writeMenu(opened->folder, {{"ZV006A", {"Six"}}}));
    EXPECT_EQ(ui(form).zvselect->currentText(), QStringLiteral("All"));
    EXPECT_EQ(form.currentCdFilter(), 0);
    EXPECT_EQ(listedNames(form), (QStringList{"Five", "Four", "Six"}));
}

// One run of the import: the answers in the order the questions come, and the record names
// expected afterwards.
struct AnswerCase {
    const char* name;
    std::vector<QString> answers;
    std::vector<std::string> names;
};

TEST(Import, AsksBeforeReplacingHeldTitlesAndRemembersTheAllAnswers) {
    // The menu brings CDs 1, 2 and 3, but only 1 and 2 are held, so new3 comes in without a
    // question in every case. With "Yes" then "No", new1 replaces old1, old2 stays and new3 is
    // added.
    const AnswerCase cases[] = {
        {"No, then asked again", {"No", "No"}, {"new3", "old1", "old2"}},
        {"Yes, then No", {"Yes", "No"}, {"new1", "new3", "old2"}},
        {"No to All passes over, a new CD still comes in", {"No to All"}, {"new3", "old1", "old2"}},
        {"Yes to All replaces without asking again", {"Yes to All"}, {"new1", "new2", "new3"}},
        {"Esc counts as No to All", {"Esc"}, {"new3", "old1", "old2"}},
    };
    for (const AnswerCase& answers : cases) {
        SCOPED_TRACE(answers.name);
        auto opened = openWindow({{.cd = 1, .category = zv::kCategoryApplication, .name = "old1"},
                                  {.cd = 2, .category = zv::kCategoryApplication, .name = "old2"}});
        TForm1& form = *opened->form;
        const QString menu =
            writeMenu(opened->folder, {{"ZV001A", {"new1"}}, {"ZV002A", {"new2"}}, {"ZV003A", {"new3"}}});
        QStringList questions;
        // One handler for each expected question, all writing to the same list.
        std::vector<DialogHandler> handlers;
        for (const QString& answer : answers.answers)
            handlers.push_back(answerUpdate(answer, &questions));
        const int dialogs = withModalDialogs([&] { form.ImportFromMenu(menu); }, handlers);
        // As many dialogs as answers: two for plain replies, a single one when the first reply
        // settles the rest.
        EXPECT_EQ(dialogs, int(answers.answers.size()));
        EXPECT_EQ(recordNames(form.catalogue()), answers.names);
        // The first question is about CD 1 in each case; it names the category and the CD number
        // without leading zeros.
        EXPECT_EQ(questions.value(0),
                  QStringLiteral("Information from applications on Zelvador 1 is already available in the "
                                 "database.\n\nDo you want to update the information in the database ?"));
        // Holds even when each replacement is refused, because new3 was added.
        EXPECT_TRUE(form.isModified());
        EXPECT_EQ(listedNames(form).size(), int(answers.names.size()));
    }
}

TEST(Import, AMenuWithoutTitlesStillEnablesSavingAndChangesNothing) {
    MessageBoxRecorder boxes;
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    showWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    StatusPainted status(ui(form).StatusPanel);
    form.ImportFromMenu(writeMenu(opened->folder, {}));
    EXPECT_EQ(status.texts, (QStringList{"Importing resources...", "Sorting list..."}));
    EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral("Ready."));
    EXPECT_TRUE(ui(form).Save1->isEnabled());
    EXPECT_TRUE(ui(form).SaveAs1->isEnabled());
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(listedNames(form), QStringList{"Kept"});
}

TEST(Import, ABadEntryNameStopsTheImportWithTheListRebuilt) {
    auto opened = openWindow({{.cd = 1, .category = zv::kCategoryApplication, .name = "old"}});
    TForm1& form = *opened->form;
    const QString menu = writeMenu(opened->folder, {{"ZV001A", {"first"}}, {"ZVx1xA", {"never"}}});
    MessageBoxRecorder boxes;
    QStringList questions;
    withModalDialogs([&] { ui(form).Import1->trigger(); },
                     {[&](QWidget* dialog) { chooseFile(dialog, menu); }, answerUpdate("Yes", &questions)});
    EXPECT_EQ(questions.size(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("'x1x' is not a valid integer value."));
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(listedNames(form), QStringList{"first"});
    EXPECT_EQ(ui(form).TxtCD->text(), QStringLiteral("Zelvador 01"));
    EXPECT_TRUE(form.isModified());
    EXPECT_TRUE(ui(form).Save1->isEnabled());
}

// Zlib entries that inflate past the title text one source may give (256 MiB) stop the import
// as a bad name does: the box, and the list of what was added.
TEST(Import, MoreTitleTextThanOneSourceMayGiveStopsTheImportWithTheListRebuilt) {
    auto opened = openWindow({});
    TForm1& form = *opened->form;
    const QString menu = opened->folder.filePath(QStringLiteral("inflating.exe"));
    QFile file(menu);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(zv::menuwriter::InflatingMenu(4300, 63800)) > 0);
    file.close();
    // A long import: its progress (and its Cancel) is not what is tried here.
    form.importProgressDelayMs = std::numeric_limits<int>::max();
    MessageBoxRecorder boxes;
    QStringList questions;
    withModalDialogs(
        [&] { ui(form).Import1->trigger(); },
        {[&](QWidget* dialog) { chooseFile(dialog, menu); }, answerUpdate("Yes to All", &questions)});
    // Entries after the first 2997 meet the CDs and categories of those before.
    EXPECT_EQ(questions.size(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(
        boxes.boxes()[0].text,
        QStringLiteral("The menu holds more than 256 MiB of title text; the import stopped before resource "
                       "ZV403V."));
    // 2997 titles kept, one per CD and category; the list shows the applications and games.
    EXPECT_EQ(listedNames(form).size(), 1998);
    EXPECT_TRUE(form.isModified());
}

// A file that cannot be imported, and the status text expected to be left behind.
struct ReaderFailure {
    const char* name;
    QString path;
    QString status;
};

TEST(Import, AFileTheReaderRefusesChangesNothing) {
    const ReaderFailure failures[] = {
        {"missing file", QStringLiteral(ZV_FIXTURES_DIR "/no-such-menu.exe"), QStringLiteral("before")},
        {"not a program", QStringLiteral(ZV_FIXTURES_DIR "/other-kind.zdb"),
         QStringLiteral("Importing resources...")},
    };
    for (const ReaderFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        auto opened = openWindow(
            {{.cd = 3, .name = "Kept", .publisher = "P"}, {.cd = 3, .name = "Chosen", .publisher = "Q"}});
        TForm1& form = *opened->form;
        QTest::keyClick(ui(form).ZVDataList, Qt::Key_Down);
        ASSERT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Q"));
        ui(form).StatusPanel->setText(QStringLiteral("before"));
        MessageBoxRecorder boxes;
        form.ImportFromMenu(failure.path);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(boxes.boxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_FALSE(boxes.boxes()[0].text.isEmpty());
        EXPECT_EQ(listedNames(form), (QStringList{"Kept", "Chosen"}));
        // The row whose details are shown is still the selected one.
        EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 1);
        EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Q"));
        EXPECT_EQ(ui(form).StatusPanel->text(), failure.status);
        EXPECT_FALSE(ui(form).Save1->isEnabled());
        EXPECT_FALSE(form.isModified());
    }
}

} // namespace
