// The Import dialog's choices (file kinds, a whole folder) and the progress of a long import.
#include "app/zelvador1.h"
#include "dialogs/UpdateDlg.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// The filter texts are compared whole, so these must match the dialog's wording exactly, including
// the patterns.
const QString kBothKinds = QStringLiteral("Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)");
const QString kImagesOnly = QStringLiteral("CD images (*.iso *.bin *.cue *.nrg)");

// Gives an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorts a copy of the names, so the comparisons do not depend on the order in which the catalogue
// holds its records.
std::vector<std::string> sortedNames(const TForm1& form) {
    std::vector<std::string> names = recordNames(form.catalogue());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImportDialog, RemembersTheFileKindLastUsed) {
    auto opened = openWindow({{.name = "x"}});
    TForm1& form = *opened->form;
    const QString menu = writeMenu(opened->folder, {{"ZV007A", {"One"}}});
    // Cancelled, the choice is not taken; confirmed, it is offered next time, also in the next run.
    for (const bool confirm : {false, true}) {
        withModalDialog([&] { ui(form).Import1->trigger(); },
                        [&](QWidget* dialog) {
                            EXPECT_EQ(ui(form).OpenDialog1->selectedNameFilter(), kBothKinds);
                            ui(form).OpenDialog1->selectNameFilter(kImagesOnly);
                            if (confirm)
                                chooseFile(dialog, menu);
                            else
                                pressButton(dialog, QStringLiteral("Cancel"));
                        });
    }
    ASSERT_EQ(recordNames(form.catalogue()), (std::vector<std::string>{"One", "x"}));
    withModalDialog([&] { ui(form).Import1->trigger(); },
                    [&](QWidget*) { EXPECT_EQ(ui(form).OpenDialog1->selectedNameFilter(), kImagesOnly); });
    TForm1 next;
    withModalDialog([&] { ui(next).Import1->trigger(); },
                    [&](QWidget*) { EXPECT_EQ(ui(next).OpenDialog1->selectedNameFilter(), kImagesOnly); });
}

TEST(ImportDialog, AWholeFolderIsOneImportOfItsMenusInNameOrder) {
    auto opened = openWindow({{.cd = 2, .name = "Held"}});
    TForm1& form = *opened->form;
    QTemporaryDir cd;
    ASSERT_TRUE(QDir(cd.path()).mkdir(QStringLiteral("below")));
    writeMenu(cd, {{"ZV002A", {"Two"}}}, QStringLiteral("b.exe"));
    writeMenu(cd, {{"ZV001A", {"One"}}}, QStringLiteral("A.EXE"));
    writeMenu(cd, {{"ZV002A", {"Two again"}}}, QStringLiteral("c.exe"));
    writeMenu(cd, {{"ZV009A", {"Below"}}}, QStringLiteral("below/d.exe"));
    QStringList questions;
    const int dialogs = withModalDialogs(
        [&] { ui(form).Import1->trigger(); },
        {[&](QWidget* dialog) {
             ui(form).OpenDialog1->setDirectory(cd.path());
             auto* folder = dialog->findChild<QPushButton*>(QStringLiteral("ImportFolderButton"));
             ASSERT_NE(folder, nullptr);
             EXPECT_TRUE(folder->isVisible());
             QTest::mouseClick(folder, Qt::LeftButton);
         },
         // CD 2 is held: b.exe asks; "Yes to All" answers for c.exe as well, in the same import.
         [&](QWidget* update) {
             questions << update->findChild<QLabel*>(QStringLiteral("Label1"))->text();
             pressButton(update, QStringLiteral("Yes to All"));
         }});
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(sortedNames(form), (std::vector<std::string>{"One", "Two again"}));
    EXPECT_TRUE(form.isModified());
}

struct TypedChoice {
    const char* name;
    // What is typed, from the folder the dialog shows and one elsewhere.
    std::function<QString(const QString& shown, const QString& elsewhere)> typed;
    std::vector<std::string> imported;
};

// What the user types into the Import dialog's name edit, with Enter, is imported: also in a folder
// with the proposed menu95.exe, and when the dialog is shown the second time.
TEST(ImportDialog, TakesWhatIsTypedIntoItsNameEdit) {
    const TypedChoice cases[] = {
        {"a full path in the folder shown",
         [](const QString& shown, const QString&) { return shown + "/small.exe"; },
         {"Small", "x"}},
        {"a full path elsewhere",
         [](const QString&, const QString& elsewhere) { return elsewhere + "/far.exe"; },
         {"Far", "x"}},
        {"a name without suffix",
         [](const QString&, const QString&) { return QStringLiteral("small"); },
         {"Small", "x"}},
        {"a pasted list of names",
         [](const QString&, const QString&) { return QStringLiteral("\"small.exe\" \"big.exe\""); },
         {"Big", "Small", "x"}},
    };
    for (const TypedChoice& choice : cases) {
        SCOPED_TRACE(choice.name);
        auto opened = openWindow({{.cd = 9, .name = "x"}});
        TForm1& form = *opened->form;
        QTemporaryDir shown;
        QTemporaryDir elsewhere;
        writeMenu(shown, {{"ZV001A", {"Small"}}}, QStringLiteral("small.exe"));
        writeMenu(shown, {{"ZV002A", {"Big"}}}, QStringLiteral("big.exe"));
        writeMenu(elsewhere, {{"ZV003A", {"Far"}}}, QStringLiteral("far.exe"));
        writeMenu(shown, {{"ZV004A", {"Menu"}}}, QStringLiteral("menu95.exe"));
        ui(form).OpenDialog1->setDirectory(shown.path());
        const MessageBoxRecorder boxes;
        withModalDialog([&] { ui(form).Import1->trigger(); },
                        [&](QWidget* dialog) { pressButton(dialog, QStringLiteral("Cancel")); });
        withModalDialog([&] { ui(form).Import1->trigger(); },
                        [&](QWidget* dialog) {
                            ui(form).OpenDialog1->setDirectory(shown.path());
                            auto* model = dialog->findChild<QFileSystemModel*>();
                            ASSERT_NE(model, nullptr);
                            EXPECT_TRUE(QTest::qWaitFor(
                                [&] { return model->index(shown.filePath("big.exe")).isValid(); }, 2000));
                            QTest::qWait(50);
                            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                            // Typed key by key, as a user does: the completion list comes and goes.
                            typed->clear();
                            QTest::keyClicks(typed, choice.typed(shown.path(), elsewhere.path()));
                            QTest::keyClick(typed, Qt::Key_Return);
                        });
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(sortedNames(form), choice.imported);
    }
}

TEST(ImportDialog, AFolderWithoutMenusSaysSo) {
    auto opened = openWindow({{.name = "x"}});
    TForm1& form = *opened->form;
    QTemporaryDir empty;
    const MessageBoxRecorder boxes;
    // A folder path is accepted in the same list as files, so the dialog is not needed here.
    form.ImportFromMenus({empty.path()});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "No menu executable or CD image found in the folder " + empty.path());
    EXPECT_EQ(recordNames(form.catalogue()), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(form.isModified());
}

// The box quotes a name from a cue sheet as zvtool does: its control characters as \xNN, so that
// a name cannot bring a terminal sequence or a layout of its own into the message.
TEST(ImportDialog, AMessageShowsTheControlCharactersOfANameEscaped) {
    auto opened = openWindow({{.name = "x"}});
    TForm1& form = *opened->form;
    QTemporaryDir cd;
    const QString sheet = cd.filePath(QStringLiteral("disc.cue"));
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "FILE \"two\tcolumns\x1b]0;x\x07.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    file.close();
    const MessageBoxRecorder boxes;
    form.ImportFromMenus({sheet});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to open " +
                                         cd.filePath(QStringLiteral("two\\x09columns\\x1B]0;x\\x07.bin")) +
                                         ", named by the cue sheet " + sheet);
    EXPECT_FALSE(form.isModified());

    // Several sources: the status and the closing list name each as the messages do.
    const QString missing = cd.filePath(QStringLiteral("two\nlines\x1b[2J.exe"));
    const QString shown = cd.filePath(QStringLiteral("two\\x0Alines\\x1B[2J.exe"));
    std::vector<zv::MessageBoxRequest> shownBoxes;
    const zv::MessageBoxHandler previous =
        zv::setMessageBoxHandler([&](const zv::MessageBoxRequest& request) {
            shownBoxes.push_back(request);
            return QMessageBox::Ok;
        });
    form.ImportFromMenus({sheet, missing});
    zv::setMessageBoxHandler(previous);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text,
              "These files could not be read and were not imported:\n" + sheet + ": Unable to open " +
                  cd.filePath(QStringLiteral("two\\x09columns\\x1B]0;x\\x07.bin")) +
                  ", named by the cue sheet " + sheet + u'\n' + shown + ": Unable to open file");
}

// Watches for the progress of an import at every pass of the event loop, as often as the import
// lets events through; optionally cancels it the first time it is seen.
class ProgressWatch {
public:
    // The timer's function holds this object and the form by reference, so both must stay in place
    // while it runs.
    ProgressWatch(TForm1& form, bool cancel) {
        QObject::connect(&poll, &QTimer::timeout, [this, &form, cancel] {
            auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
            // The progress dialog may not exist yet, or exist without being shown; neither counts
            // as seen.
            if (!progress || !progress->isVisible())
                return;
            // Noted at each pass, so the same label can occur many times; the tests ask only
            // whether a label is contained.
            labels << progress->labelText();
            if (cancel)
                progress->cancel();
        });
        // An interval of zero fires whenever the event loop has nothing else waiting.
        poll.start(0);
    }
    QStringList labels;

private:
    // Declared last and therefore destroyed first, so the timer has stopped before the labels go.
    QTimer poll;
};

TEST(ImportProgress, ALongImportShowsItsProgressAndCancelKeepsWhatWasRead) {
    auto opened = openWindow({{.cd = 5, .name = "Kept"}});
    TForm1& form = *opened->form;
    const QByteArray before = bytesOf(opened->path);
    const QString first =
        writeMenu(opened->folder, {{"ZV001A", {"One"}}, {"ZV002A", {"Two"}}}, QStringLiteral("a.exe"));
    const QString second = writeMenu(opened->folder, {{"ZV003A", {"Three"}}}, QStringLiteral("b.exe"));
    form.importProgressDelayMs = 0;
    {
        const ProgressWatch watch(form, false);
        form.ImportFromMenus({first, second});
        EXPECT_TRUE(watch.labels.contains(QStringLiteral("Source 1 of 2: a.exe\nEntry 1 of 2")))
            << watch.labels.join(u'|').toStdString();
        EXPECT_TRUE(watch.labels.contains(QStringLiteral("Source 2 of 2: b.exe\nEntry 1 of 1")));
        // The entry being read, counted from 1.
        EXPECT_TRUE(watch.labels.contains(QStringLiteral("Source 1 of 2: a.exe\nEntry 2 of 2")));
        for (const QString& label : watch.labels)
            EXPECT_FALSE(label.contains(QStringLiteral("Entry 0 "))) << label.toStdString();
    }
    EXPECT_EQ(sortedNames(form), (std::vector<std::string>{"Kept", "One", "Three", "Two"}));
    ASSERT_EQ(form.findChildren<QProgressDialog*>().size(), 0) << "the progress goes with its import";

    // Cancelled at the first entry: it stays, the rest is not read, nothing is saved.
    form.OpenDatabase(opened->path);
    {
        const ProgressWatch watch(form, true);
        form.ImportFromMenus({first, second});
    }
    EXPECT_EQ(sortedNames(form), (std::vector<std::string>{"Kept", "One"}));
    EXPECT_EQ(listedNames(form).size(), 2);
    EXPECT_TRUE(form.isModified());
    EXPECT_TRUE(ui(form).Save1->isEnabled());
    EXPECT_EQ(bytesOf(opened->path), before);
    EXPECT_EQ(ui(form).StatusPanel->text(),
              QStringLiteral("Import cancelled: the titles imported so far are kept, not saved."));
}

// Shown from the start, the progress is on screen under each question, which still gets its answer.
TEST(ImportProgress, TakesNoAnswerMeantForTheUpdateQuestion) {
    auto opened = openWindow({{.cd = 1, .name = "old1"}, {.cd = 2, .name = "old2"}});
    TForm1& form = *opened->form;
    const QString menu = writeMenu(opened->folder, {{"ZV001A", {"new1"}}, {"ZV002A", {"new2"}}});
    form.importProgressDelayMs = 0;
    // What the progress and the status say under each question: the entry it is about.
    QStringList under;
    const DialogHandler answerNo = [&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<TTUpdateDlg*>(dialog), nullptr) << dialog->metaObject()->className();
        const auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
        under << (progress ? progress->labelText() : QStringLiteral("none")) + u'|' +
                     ui(form).StatusPanel->text();
        pressButton(dialog, QStringLiteral("No"));
    };
    EXPECT_EQ(withModalDialogs([&] { form.ImportFromMenu(menu); }, {answerNo, answerNo}), 2);
    EXPECT_EQ(under,
              (QStringList{"Source 1 of 1: menu95.exe\nEntry 1 of 2|Reading menu95.exe, entry 1 of 2",
                           "Source 1 of 1: menu95.exe\nEntry 2 of 2|Reading menu95.exe, entry 2 of 2"}));
    EXPECT_EQ(sortedNames(form), (std::vector<std::string>{"old1", "old2"}));
}

TEST(ImportProgress, AShortImportShowsNone) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    EXPECT_EQ(TForm1().importProgressDelayMs, TForm1::kImportProgressDelayMs);
    form.importProgressDelayMs = TForm1::kImportProgressDelayMs;
    const ProgressWatch watch(form, false);
    form.ImportFromMenus({writeMenu(opened->folder, {{"ZV007A", {"One"}}})});
    EXPECT_TRUE(watch.labels.isEmpty());
    EXPECT_EQ(ui(form).StatusPanel->text(), QStringLiteral("Ready."));
}

} // namespace
