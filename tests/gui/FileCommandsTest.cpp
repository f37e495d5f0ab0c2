#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "dialogs/confirm.h"
#include "format/CsvExport.h"
#include "gui/support/WindowFixture.h"
#include "platform/Errors.h"
#include "platform/WriterLock.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace zvtest;

namespace {

// The full wording is compared, so a changed text in the program has to be changed here too. Exit
// and the close box are both held to it.
const QString kQuestion = QStringLiteral("Database has changed, do you want to save ?");

// A file that is missing or cannot be opened gives an empty array, the same as an empty file.
// Comparisons of before and after therefore rely on the file having had content at the start.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the file into a catalogue of its own, independent of the window, so that a check sees what
// reached the disk and not what the form holds in memory. Failing to open the file throws, which
// ends the calling test as failed instead of letting it go on with an empty catalogue.
std::unique_ptr<zv::ZVDatabase> readCatalogue(const QString& path) {
    auto database = std::make_unique<zv::ZVDatabase>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    database->LoadFromFile(file);
    return database;
}

// A window on a catalogue file with one title, then an import of a new CD: unsaved changes.
struct ChangedWindow {
    std::unique_ptr<OpenedWindow> opened;
    QString menu;
};

// Afterwards the two sides differ: the file on disk still has one record, "Kept", while the window
// shows "Imported" and "Kept" and counts as modified. Many checks below rest on this, such as two
// records in the file meaning that the changes were saved and one meaning that they were not.
ChangedWindow changedWindow() {
    ChangedWindow changed{openWindow({{.cd = 1, .name = "Kept"}}), {}};
    changed.menu = writeMenu(changed.opened->folder, {{"ZV009A", {"Imported"}}});
    changed.opened->form->ImportFromMenu(changed.menu);
    return changed;
}

// Makes a handler for the save question; an empty button name closes it by its frame. The button
// is copied into the handler, but question is kept as a pointer, so the string it points to has to
// live until the dialog has been answered. The text is copied out before the button is pressed,
// while the dialog is still there.
DialogHandler answer(const QString& button, QString* question = nullptr) {
    return [button, question](QWidget* dialog) {
        auto* confirm = qobject_cast<TConfirmDlg*>(dialog);
        ASSERT_NE(confirm, nullptr) << dialog->metaObject()->className();
        EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Confirmation"));
        if (question)
            *question = confirm->message;
        if (button.isEmpty()) {
            confirm->close(); // by its frame
            EXPECT_FALSE(confirm->isVisible()) << "the question is closed";
        } else
            pressButton(confirm, button);
    };
}

// Checks the type first, so that a question turning up where a file dialog was expected fails here
// instead of having its own Cancel pressed.
DialogHandler cancelFileDialog() {
    return [](QWidget* dialog) {
        ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
        pressButton(dialog, QStringLiteral("Cancel"));
    };
}

TEST(Save, WithoutAFileGoesToSaveAsAndCancelChangesNothing) {
    QTemporaryDir empty;
    WorkingDirectory inside(empty.path());
    MessageBoxRecorder startUpWarning;
    TForm1 form;
    showWindow(form);
    const int dialogs = withModalDialogs(
        [&] { QTest::mouseClick(ui(form).SpeedButton2, Qt::LeftButton); }, {[&](QWidget* dialog) {
            EXPECT_EQ(dialog, ui(form).SaveDialog1);
            EXPECT_EQ(ui(form).SaveDialog1->nameFilters(), QStringList{"Zelvador database files (*.zdb)"});
            EXPECT_EQ(ui(form).SaveDialog1->defaultSuffix(), QStringLiteral("zdb"));
            EXPECT_TRUE(ui(form).SaveDialog1->testOption(QFileDialog::DontUseNativeDialog));
            pressButton(dialog, QStringLiteral("Cancel"));
        }});
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(form.currentFileName().isEmpty());
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

TEST(Save, WritesAnOldVersionBackAsTheNewest) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.zdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_FIXTURES_DIR "/version0-one-record.zdb"), path));
    TForm1 form;
    form.OpenDatabase(path);
    ASSERT_EQ(form.catalogue().GetVersion(), 0);
    ASSERT_EQ(listedNames(form), QStringList{"Old"});

    MessageBoxRecorder boxes;
    QTest::mouseClick(ui(form).SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(fileBytes(path).startsWith(QByteArray("RW2\0", 4)));
    const auto saved = readCatalogue(path);
    ASSERT_EQ(saved->GetCount(), 1);
    EXPECT_EQ(saved->GetItem(0).GetName(), zv::Text("Old"));
    EXPECT_EQ(saved->GetItem(0).GetSizeMb(), 4);
    EXPECT_EQ(saved->GetItem(0).GetDisc(), 1);
}

// Typing "copy" has to give copy.zdb, both on disk and as the window's current file. The second
// dialog is then looked at for its preset name, which must carry the extension as well.
TEST(SaveAs, AppendsTheExtensionAndKeepsTheNewName) {
    auto opened = openWindow({{.cd = 2, .name = "Title"}});
    TForm1& form = *opened->form;
    const QString typed = opened->folder.filePath(QStringLiteral("copy"));
    withModalDialog([&] { form.SaveAs1Click(); }, [&](QWidget* dialog) { chooseFile(dialog, typed); });
    EXPECT_EQ(form.currentFileName(), typed + QStringLiteral(".zdb"));
    EXPECT_EQ(readCatalogue(typed + QStringLiteral(".zdb"))->GetCount(), 1);
    // The dialog offers that name again next time.
    withModalDialog([&] { form.SaveAs1Click(); },
                    [&](QWidget* dialog) {
                        EXPECT_EQ(qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0),
                                  typed + QStringLiteral(".zdb"));
                    });
}

// One road to saving over a file that was not read whole. The handlers are listed in the order
// their dialogs must appear, and replaced tells whether the file on disk may differ afterwards.
struct UnreadFileCase {
    const char* name;
    std::function<void(TForm1&)> save;
    std::vector<DialogHandler> dialogs;
    bool replaced;
};

// The catalogue on show did not come whole from its file: every road to Save lets the save
// dialog's overwrite question guard that file.
TEST(Save, AFileThatCouldNotBeReadIsOnlyReplacedWhenTheUserSaysSo) {
    const auto acceptPreset = [](const QString* path) {
        return [path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->selectedFiles().value(0), *path) << "the file's own name is proposed";
            pressButton(dialog, QStringLiteral("Save"));
        };
    };
    const auto overwrite = [](const char* button) {
        return [button](QWidget* box) {
            EXPECT_NE(qobject_cast<QMessageBox*>(box), nullptr);
            pressButton(box, QString::fromLatin1(button));
        };
    };
    QString path;
    const auto saveButton = [](TForm1& form) { QTest::mouseClick(ui(form).SpeedButton2, Qt::LeftButton); };
    const UnreadFileCase cases[] = {
        {"Save, overwrite refused", saveButton, {acceptPreset(&path), overwrite("No")}, false},
        {"Save, overwrite confirmed", saveButton, {acceptPreset(&path), overwrite("Yes")}, true},
        {"Exit's Yes, dialog cancelled",
         [](TForm1& form) { ui(form).Exit1->trigger(); },
         {answer(QStringLiteral("Yes")), cancelFileDialog()},
         false},
        {"close question's Yes, overwrite confirmed",
         [](TForm1& form) { form.close(); },
         {answer(QStringLiteral("Yes")), acceptPreset(&path), overwrite("Yes")},
         true},
    };
    for (const UnreadFileCase& unread : cases) {
        SCOPED_TRACE(unread.name);
        QTemporaryDir folder;
        path = folder.filePath(QStringLiteral("zelvador.zdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_FIXTURES_DIR "/truncated-record.zdb"), path));
        const QByteArray before = fileBytes(path);
        // Started in the folder of a damaged zelvador.zdb: the read error is shown.
        WorkingDirectory inside(folder.path());
        MessageBoxRecorder boxes;
        TForm1 form;
        showWindow(form);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        ASSERT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Database Read Error:\n")));
        ASSERT_EQ(form.currentFileName(), path);
        form.ImportFromMenu(writeMenu(folder, {{"ZV009A", {"Imported"}}}));
        ASSERT_TRUE(form.isModified());

        const int dialogs = withModalDialogs([&] { unread.save(form); }, unread.dialogs);
        EXPECT_EQ(dialogs, int(unread.dialogs.size()));
        EXPECT_EQ(fileBytes(path) != before, unread.replaced);
        EXPECT_EQ(form.isModified(), !unread.replaced);
        if (!unread.replaced)
            continue;
        // What could be read of the damaged file, with the import.
        EXPECT_EQ(recordNames(*readCatalogue(path)), (std::vector<std::string>{"Imported", "first"}));
        if (!form.isVisible())
            continue;
        // Now the file holds the catalogue on show: Save writes it without a question.
        form.ImportFromMenu(writeMenu(folder, {{"ZV010A", {"Later"}}}));
        EXPECT_EQ(withModalDialogs([&] { unread.save(form); }, {}), 0);
        EXPECT_EQ(recordNames(*readCatalogue(path)),
                  (std::vector<std::string>{"Imported", "Later", "first"}));
    }
}

TEST(Save, AMissingFileIsWrittenAtOnce) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new.zdb"));
    MessageBoxRecorder boxes;
    TForm1 form;
    form.OpenDatabase(path);
    form.ImportFromMenu(writeMenu(folder, {{"ZV009A", {"Imported"}}}));
    EXPECT_EQ(withModalDialogs([&] { QTest::mouseClick(ui(form).SpeedButton2, Qt::LeftButton); }, {}), 0);
    EXPECT_EQ(recordNames(*readCatalogue(path)), std::vector<std::string>{"Imported"});
    EXPECT_FALSE(form.isModified());
}

// path is where the save is sent, and firstLine is the sentence that tells a file that could not
// be opened from one that failed during writing.
struct WriteFailureCase {
    const char* name;
    QString path;
    QString firstLine;
};

TEST(Save, AFailedWriteSaysWhyAndKeepsTheChanges) {
    QTemporaryDir folder;
    // Not even root can create files in /proc/self.
    std::vector<WriteFailureCase> cases = {
        {"folder where no file can be made", QStringLiteral("/proc/self/inside.zdb"),
         QStringLiteral("Unable to open database destination file")},
    };
    // A catalogue name that leads to a device which is always full: the write itself fails.
    const QString full = folder.filePath(QStringLiteral("full.zdb"));
    // The device can be opened but refuses the data, which reaches the second message. Where the
    // link cannot be made, this case is left out and the first one still runs.
    if (QFile::link(QStringLiteral("/dev/full"), full))
        cases.push_back({"full device", full, QStringLiteral("Unable to write database file")});
    for (const WriteFailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        ChangedWindow changed = changedWindow();
        TForm1& form = *changed.opened->form;
        ASSERT_TRUE(form.isModified());
        // Taken from the catalogue the window was opened on, not from the path that is going to
        // fail. The failed Save As must leave that earlier file as it was.
        const QByteArray before = fileBytes(changed.opened->path);
        MessageBoxRecorder boxes;
        // An existing file makes the dialog ask before it is overwritten.
        withModalDialogs([&] { form.SaveAs1Click(); },
                         {[&](QWidget* dialog) { chooseFile(dialog, failure.path); },
                          [](QWidget* overwrite) { pressButton(overwrite, QStringLiteral("Yes")); }});
        // The dialogs are not counted, since the two cases differ: the overwrite handler is needed
        // for the existing link, but not for the name in /proc/self, where no file exists. The
        // single message box is common to both.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const QStringList lines = boxes.boxes()[0].text.split(u'\n');
        // The message has a fixed shape: what failed, the path, and the reason. The test asks no
        // more of the reason than that it is not empty.
        ASSERT_EQ(lines.size(), 3) << boxes.boxes()[0].text.toStdString();
        EXPECT_EQ(lines[0], failure.firstLine);
        EXPECT_EQ(lines[1], failure.path);
        EXPECT_FALSE(lines[2].isEmpty());
        EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
        EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(form.isModified());
        // The window takes over the chosen name even though the write failed. It stays modified
        // too, so the changes are still held and still asked about.
        EXPECT_EQ(form.currentFileName(), failure.path);
        EXPECT_EQ(fileBytes(changed.opened->path), before);
    }
}

// changes chooses the kind of window to start with, ends tells whether it is gone afterwards, and
// written whether the file on disk has changed. The last two are separate because "No" ends the
// program without writing.
struct ExitCase {
    const char* name;
    bool changes;
    std::vector<DialogHandler> dialogs;
    int expectedDialogs;
    bool ends;
    bool written;
};

TEST(Exit, AsksOnlyAboutChangesAndNeverLosesThemUnasked) {
    QString question;
    const ExitCase cases[] = {
        {"no changes", false, {}, 0, true, false},
        {"changes, Yes", true, {answer(QStringLiteral("Yes"), &question)}, 1, true, true},
        {"changes, No", true, {answer(QStringLiteral("No"))}, 1, true, false},
        // Closed without an answer, the question keeps the program and its changes.
        {"changes, question closed by its frame", true, {answer(QString())}, 1, false, false},
    };
    for (const ExitCase& exit : cases) {
        SCOPED_TRACE(exit.name);
        MessageBoxRecorder startUpWarning;
        ChangedWindow changed =
            exit.changes ? changedWindow() : ChangedWindow{openWindow({{.name = "x"}}), {}};
        TForm1& form = *changed.opened->form;
        showWindow(form);
        const QByteArray before = fileBytes(changed.opened->path);
        const int dialogs =
            withModalDialogs([&] { QTest::mouseClick(ui(form).SpeedButton3, Qt::LeftButton); }, exit.dialogs);
        EXPECT_EQ(dialogs, exit.expectedDialogs);
        EXPECT_EQ(!form.isVisible(), exit.ends);
        EXPECT_EQ(fileBytes(changed.opened->path) != before, exit.written);
        EXPECT_EQ(form.isModified(), exit.changes && !exit.written);
        if (exit.written) {
            EXPECT_EQ(recordNames(*readCatalogue(changed.opened->path)),
                      (std::vector<std::string>{"Imported", "Kept"}));
        }
    }
    EXPECT_EQ(question, kQuestion);
}

TEST(Exit, StaysOpenWhenTheWantedSaveDoesNotHappen) {
    // No file yet: Yes leads to Save As, which the user cancels.
    QTemporaryDir empty;
    WorkingDirectory inside(empty.path());
    MessageBoxRecorder startUpWarning;
    TForm1 form;
    showWindow(form);
    form.ImportFromMenu(writeMenu(empty, {{"ZV004G", {"Game"}}}));
    ASSERT_TRUE(form.isModified());
    const int dialogs = withModalDialogs([&] { ui(form).Exit1->trigger(); },
                                         {answer(QStringLiteral("Yes")), cancelFileDialog()});
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(form.catalogue().GetCount(), 1);
}

TEST(CloseByFrame, AsksTheSameQuestionAsExit) {
    // The question closed by its own frame (empty button) keeps the window.
    const std::pair<const char*, bool> cases[] = {{"No", true}, {"Yes", true}, {"", false}};
    for (const auto& [button, closes] : cases) {
        SCOPED_TRACE(button);
        MessageBoxRecorder startUpWarning;
        ChangedWindow changed = changedWindow();
        TForm1& form = *changed.opened->form;
        showWindow(form);
        QString question;
        const int dialogs =
            withModalDialogs([&] { form.close(); }, {answer(QString::fromLatin1(button), &question)});
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(question, kQuestion);
        EXPECT_EQ(!form.isVisible(), closes);
        // The file starts with one record and the import adds one, so 2 means saved. After "No" or
        // a closed question it must still be 1.
        EXPECT_EQ(readCatalogue(changed.opened->path)->GetCount(), std::string(button) == "Yes" ? 2 : 1);
        EXPECT_EQ(form.isModified(), std::string(button) != "Yes");
    }
    // Without changes the window simply closes.
    MessageBoxRecorder startUpWarning;
    auto opened = openWindow({{.name = "x"}});
    showWindow(*opened->form);
    EXPECT_EQ(withModalDialogs([&] { opened->form->close(); }, {}), 0);
    EXPECT_FALSE(opened->form->isVisible());
}

TEST(CloseByFrame, AnErrorWhileSavingKeepsTheWindowAndItsChanges) {
    MessageBoxRecorder startUpWarning;
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    showWindow(form);
    // The catalogue's own file has become a folder, and telling so fails with an error.
    ASSERT_TRUE(QFile::remove(changed.opened->path));
    // A folder under the catalogue's name cannot be opened for writing, not even by root, so the
    // save fails whoever runs the test.
    ASSERT_TRUE(QDir().mkdir(changed.opened->path));
    QStringList shown;
    bool failed = false;
    zv::setMessageBoxHandler([&](const zv::MessageBoxRequest& request) {
        shown << request.text;
        // std::exchange returns the old value, so the first box throws and sets the flag, and
        // later boxes are answered with OK.
        if (!std::exchange(failed, true))
            throw zv::ZVError(QStringLiteral("No room for the box"));
        return QMessageBox::Ok;
    });
    withModalDialogs([&] { form.close(); }, {answer(QStringLiteral("Yes"))});
    // The first text reports the failed save, and showing it throws. The second is the thrown
    // error itself, caught on the way out and shown with a full stop added. Two boxes therefore
    // mean that the error did not escape from the close, and the checks below that it did not let
    // the window go.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("No room for the box."));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModified());
}

TEST(Open, OffersTheCurrentFileAndAsksAboutChangesFirst) {
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    const QString other = changed.opened->folder.filePath(QStringLiteral("other.zdb"));
    writeCatalogue(*makeCatalogue({{.cd = 5, .name = "Other"}}), other);

    // Yes: the changes are written to their own file before the other one is opened.
    const int dialogs = withModalDialogs(
        [&] { ui(form).Open1->trigger(); },
        {[&](QWidget* dialog) {
             EXPECT_EQ(dialog, ui(form).OpenDialog2);
             EXPECT_EQ(ui(form).OpenDialog2->selectedFiles().value(0), changed.opened->path);
             EXPECT_EQ(ui(form).OpenDialog2->nameFilters(), QStringList{"Zelvador database files (*.zdb)"});
             chooseFile(dialog, other);
         },
         answer(QStringLiteral("Yes"))});
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(form.currentFileName(), other);
    EXPECT_EQ(listedNames(form), QStringList{"Other"});
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(readCatalogue(changed.opened->path)->GetCount(), 2);
}

// A changed window whose Open chooses other.zdb and answers the save question with question.
struct OpenedOther {
    // Owns the window and its temporary folder, so the caller can go on examining both after the
    // dialogs are done. before holds the old catalogue's bytes from the time just before Open was
    // triggered.
    ChangedWindow changed;
    QByteArray before;
    int dialogs = 0;
};
std::unique_ptr<OpenedOther> openOtherAnswering(const DialogHandler& question) {
    auto opened = std::make_unique<OpenedOther>();
    opened->changed = changedWindow();
    const QString path = opened->changed.opened->path;
    opened->before = fileBytes(path);
    const QString other = opened->changed.opened->folder.filePath(QStringLiteral("other.zdb"));
    writeCatalogue(*makeCatalogue({{.cd = 5, .name = "Other"}}), other);
    opened->dialogs = withModalDialogs([&] { ui(*opened->changed.opened->form).Open1->trigger(); },
                                       {[&](QWidget* dialog) { chooseFile(dialog, other); }, question});
    return opened;
}

TEST(Open, NoDropsTheChangesAndTheNewCatalogueCountsAsUnchanged) {
    const auto opened = openOtherAnswering(answer(QStringLiteral("No")));
    TForm1& form = *opened->changed.opened->form;
    EXPECT_EQ(opened->dialogs, 2);
    EXPECT_EQ(listedNames(form), QStringList{"Other"});
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(fileBytes(opened->changed.opened->path), opened->before);
    // Nothing is left to ask about.
    MessageBoxRecorder startUpWarning;
    showWindow(form);
    EXPECT_EQ(withModalDialogs([&] { ui(form).Exit1->trigger(); }, {}), 0);
    EXPECT_FALSE(form.isVisible());
}

// Two dialogs were seen, so a file had been chosen before the question was closed. Closing it must
// take back the whole command: the name, the titles, the modified state and the file all stay as
// they were.
TEST(Open, AQuestionClosedByItsFrameOpensNothing) {
    const auto opened = openOtherAnswering(answer(QString()));
    TForm1& form = *opened->changed.opened->form;
    EXPECT_EQ(opened->dialogs, 2);
    EXPECT_EQ(form.currentFileName(), opened->changed.opened->path);
    EXPECT_EQ(listedNames(form), (QStringList{"Imported", "Kept"}));
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(fileBytes(opened->changed.opened->path), opened->before);
}

TEST(Open, DoesNotOpenWhenTheWantedSaveFails) {
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    const QString other = changed.opened->folder.filePath(QStringLiteral("other.zdb"));
    writeCatalogue(*makeCatalogue({{.cd = 5, .name = "Other"}}), other);
    // The catalogue's own file has become a folder: it cannot be written any more.
    ASSERT_TRUE(QFile::remove(changed.opened->path));
    ASSERT_TRUE(QDir().mkdir(changed.opened->path));

    MessageBoxRecorder boxes;
    withModalDialogs([&] { ui(form).Open1->trigger(); },
                     {[&](QWidget* dialog) { chooseFile(dialog, other); }, answer(QStringLiteral("Yes"))});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
    EXPECT_EQ(form.currentFileName(), changed.opened->path);
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(listedNames(form), (QStringList{"Imported", "Kept"}));
}

TEST(Export, WritesTheTextFileAndSharesItsNameWithSaveAs) {
    auto opened = openWindow({});
    TForm1& form = *opened->form;
    const QString typed = opened->folder.filePath(QStringLiteral("list"));
    withModalDialog([&] { ui(form).Export1->trigger(); },
                    [&](QWidget* dialog) {
                        EXPECT_EQ(dialog, ui(form).SaveDialog1);
                        EXPECT_EQ(ui(form).SaveDialog1->nameFilters(),
                                  (QStringList{"Text files (*.txt)", "CSV files (*.csv)"}));
                        EXPECT_EQ(ui(form).SaveDialog1->selectedNameFilter(),
                                  QStringLiteral("Text files (*.txt)"));
                        chooseFile(dialog, typed);
                    });
    const QByteArray text = fileBytes(typed + QStringLiteral(".txt"));
    EXPECT_TRUE(text.startsWith("' Zelvador database export file.\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("' Database contains 0 records.\r\n")) << text.toStdString();
    EXPECT_FALSE(form.isModified());
    // The name carried over to Save As is a catalogue's name, not the export's.
    withModalDialog([&] { form.SaveAs1Click(); },
                    [&](QWidget* dialog) {
                        EXPECT_EQ(ui(form).SaveDialog1->defaultSuffix(), QStringLiteral("zdb"));
                        EXPECT_EQ(qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0),
                                  typed + QStringLiteral(".zdb"));
                    });
}

TEST(Export, AFileThatCannotBeOpenedIsReported) {
    auto opened = openWindow({{.name = "x"}});
    TForm1& form = *opened->form;
    // Not even root can create files in /proc/self.
    const QString path = QStringLiteral("/proc/self/export.txt");
    MessageBoxRecorder boxes;
    withModalDialog([&] { ui(form).Export1->trigger(); }, [&](QWidget* dialog) { chooseFile(dialog, path); });
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(
        boxes.boxes()[0].text.startsWith(QStringLiteral("Unable to open export file\n") + path + u'\n'));
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Warning);
}

TEST(Export, LeavesTheListAndTheSelectedTitleAsTheyWere) {
    // Records in file order, not by name: the export writes by CD and name but moves no record.
    auto opened = openWindow({{.cd = 2, .name = "Zeta", .publisher = "Z"},
                              {.cd = 1, .name = "Alpha", .publisher = "A"},
                              {.cd = 3, .name = "Mid", .publisher = "M"}});
    TForm1& form = *opened->form;
    ASSERT_EQ(listedNames(form), (QStringList{"Zeta", "Alpha", "Mid"}));
    ui(form).ZVDataList->setFocus();
    QTest::keyClick(ui(form).ZVDataList, Qt::Key_End);
    ASSERT_EQ(ui(form).TxtPubl->text(), QStringLiteral("M"));
    const QString path = opened->folder.filePath(QStringLiteral("out.txt"));
    withModalDialog([&] { ui(form).Export1->trigger(); }, [&](QWidget* dialog) { chooseFile(dialog, path); });
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(listedNames(form), (QStringList{"Zeta", "Alpha", "Mid"}));
    EXPECT_EQ(ui(form).ZVDataList->currentIndex().row(), 2);
    EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("M"));

    // A narrowed list keeps its titles and its selection.
    form.SearchTitles(QStringLiteral("t"));
    ASSERT_EQ(listedNames(form), (QStringList{"Zeta"}));
    QFile::remove(path);
    withModalDialog([&] { ui(form).Export1->trigger(); }, [&](QWidget* dialog) { chooseFile(dialog, path); });
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(listedNames(form), QStringList{"Zeta"});
    EXPECT_EQ(ui(form).TxtPubl->text(), QStringLiteral("Z"));
    EXPECT_TRUE(ui(form).CheckSearch->isChecked());
}

// Picks a kind of file in the dialog's type box, as the user does.
void chooseFilter(QWidget* dialog, const QString& filter) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    const int entry = types->findText(filter);
    // The loop below ends only on reaching this entry, so a filter that is not in the box has to
    // stop the helper first; with -1 it would press Up without end.
    ASSERT_GE(entry, 0) << filter.toStdString();
    while (types->currentIndex() != entry)
        QTest::keyClick(types, types->currentIndex() < entry ? Qt::Key_Down : Qt::Key_Up);
}

TEST(Export, WritesCsvWhenTheUserChoosesItOrNamesTheFileSo) {
    const QString text = QStringLiteral("Text files (*.txt)");
    const QString csv = QStringLiteral("CSV files (*.csv)");
    struct Case {
        const char* name;
        QString filter;
        QString typed;
        QString written;
        bool csv;
    };
    const Case cases[] = {
        {"csv chosen, no extension typed", csv, "sheet", "sheet.csv", true},
        {"text offered, a .csv name typed", text, "sheet.CSV", "sheet.CSV", true},
        {"csv chosen, a .txt name typed", csv, "data.txt", "data.txt", true},
        {"text chosen, no extension typed", text, "notes", "notes.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = openWindow({{.cd = 2, .name = "Zeta, \"the\" game", .publisher = "Z"},
                                  {.cd = 1,
                                   .name = "Caf\xe9",
                                   .publisher = "A",
                                   .description = "{\\rtf1{\\fonttbl{\\f0 Arial;}}Menu\\par caf\\'e9}"}});
        TForm1& form = *opened->form;
        const QStringList listed = listedNames(form);
        withModalDialog([&] { ui(form).Export1->trigger(); },
                        [&](QWidget* dialog) {
                            chooseFilter(dialog, c.filter);
                            chooseFile(dialog, opened->folder.filePath(c.typed));
                        });
        const QByteArray written = fileBytes(opened->folder.filePath(c.written));
        if (c.csv) {
            QByteArray expected;
            QBuffer buffer(&expected);
            buffer.open(QIODevice::WriteOnly);
            zv::ExportCsv(form.catalogue(), buffer);
            EXPECT_EQ(written, expected);
            EXPECT_TRUE(written.contains("\r\n1,Application,Caf\xc3\xa9,,,A,,,1,\"Menu\ncaf\xc3\xa9\",\r\n"))
                << written.toStdString();
            // The records stay in their order: the list is the same.
            EXPECT_EQ(listedNames(form), listed);
        } else {
            EXPECT_TRUE(written.startsWith("' Zelvador database export file.\r\n")) << written.toStdString();
        }
        EXPECT_FALSE(form.isModified());
    }
}

} // namespace

namespace {

// Each case names the catalogue file in another way: by its own path, through a symbolic link or
// through a hard link. Comparing paths as text would catch just the first of these.
struct OwnFileCase {
    const char* name;
    QString file; // relative to the folder; made as a link to the catalogue unless "cat.zdb"
    bool hardLink;
    const char* filter; // chosen in the dialog
};

} // namespace

TEST(Export, TheCatalogueItselfIsRefusedAndTheDialogStaysOpen) {
    const OwnFileCase cases[] = {
        {"same path", QStringLiteral("cat.zdb"), false, "Text files (*.txt)"},
        {"same path, CSV", QStringLiteral("cat.zdb"), false, "CSV files (*.csv)"},
        {"symbolic link", QStringLiteral("link.txt"), false, "Text files (*.txt)"},
        {"hard link, CSV", QStringLiteral("hard.csv"), true, "CSV files (*.csv)"},
    };
    for (const OwnFileCase& own : cases) {
        SCOPED_TRACE(own.name);
        auto opened = openWindow({{.name = "Kept"}});
        TForm1& form = *opened->form;
        const QString path = opened->folder.filePath(QStringLiteral("cat.zdb"));
        ASSERT_TRUE(QFile::rename(opened->path, path));
        MessageBoxRecorder boxes;
        form.OpenDatabase(path);
        const QString target = opened->folder.filePath(own.file);
        if (target != path) {
            if (own.hardLink)
                ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()),
                          0);
            else
                ASSERT_TRUE(QFile::link(path, target));
        }
        const QByteArray before = fileBytes(path);
        bool stayedOpen = false;
        withModalDialog([&] { ui(form).Export1->trigger(); },
                        [&](QWidget* dialog) {
                            ui(form).SaveDialog1->selectNameFilter(QString::fromLatin1(own.filter));
                            chooseFile(dialog, target);
                            stayedOpen = dialog->isVisible();
                        });
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_TRUE(
            boxes.boxes()[0].text.startsWith(target + QStringLiteral(" is the file of the catalogue")))
            << boxes.boxes()[0].text.toStdString();
        EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST(Export, AfterSaveAsOffersAnExportNameAndSaveAsACatalogueName) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    const QString typed = opened->folder.filePath(QStringLiteral("mycat"));
    withModalDialog([&] { form.SaveAs1Click(); }, [&](QWidget* dialog) { chooseFile(dialog, typed); });
    ASSERT_EQ(form.currentFileName(), typed + QStringLiteral(".zdb"));
    const QByteArray catalogue = fileBytes(typed + QStringLiteral(".zdb"));
    // Enter takes what is offered: the export goes beside the catalogue, not over it.
    withModalDialog([&] { ui(form).Export1->trigger(); },
                    [&](QWidget* dialog) {
                        EXPECT_EQ(ui(form).SaveDialog1->selectedFiles().value(0),
                                  typed + QStringLiteral(".txt"));
                        QTest::keyClick(dialog, Qt::Key_Return);
                    });
    EXPECT_EQ(fileBytes(typed + QStringLiteral(".zdb")), catalogue);
    EXPECT_TRUE(fileBytes(typed + QStringLiteral(".txt")).startsWith("' Zelvador database export file."));
    // A CSV export is offered again as CSV, and Save As then offers the catalogue's name.
    withModalDialog([&] { ui(form).Export1->trigger(); },
                    [&](QWidget* dialog) {
                        ui(form).SaveDialog1->selectNameFilter(QStringLiteral("CSV files (*.csv)"));
                        chooseFile(dialog, typed + QStringLiteral(".csv"));
                    });
    withModalDialog(
        [&] { ui(form).Export1->trigger(); },
        [&](QWidget* dialog) {
            EXPECT_EQ(ui(form).SaveDialog1->selectedNameFilter(), QStringLiteral("CSV files (*.csv)"));
            EXPECT_EQ(ui(form).SaveDialog1->selectedFiles().value(0), typed + QStringLiteral(".csv"));
            pressButton(dialog, QStringLiteral("Cancel"));
        });
    withModalDialog([&] { form.SaveAs1Click(); },
                    [&](QWidget* dialog) {
                        EXPECT_EQ(ui(form).SaveDialog1->selectedFiles().value(0),
                                  typed + QStringLiteral(".zdb"));
                        pressButton(dialog, QStringLiteral("Cancel"));
                    });
}

TEST(Open, ANameWithoutSuffixFindsTheFileWhateverTheCaseOfItsSuffix) {
    auto opened = openWindow({{.name = "x"}});
    TForm1& form = *opened->form;
    const QString upper = opened->folder.filePath(QStringLiteral("zelvador.ZDB"));
    writeCatalogue(*makeCatalogue({{.name = "Upper"}}), upper);
    MessageBoxRecorder boxes;
    withModalDialog(
        [&] { ui(form).Open1->trigger(); },
        [&](QWidget* dialog) { chooseFile(dialog, opened->folder.filePath(QStringLiteral("zelvador"))); });
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(form.currentFileName(), upper);
    EXPECT_EQ(listedNames(form), QStringList{"Upper"});
}

namespace {

// Replaces the catalogue file the way another program's atomic save does.
void changeByAnotherProgram(const QString& path) {
    const QString other = path + QStringLiteral(".other");
    writeCatalogue(*makeCatalogue({{.name = "Other program"}}), other);
    // QFile::rename does not overwrite an existing file, so the old one has to go first. The path
    // then leads to a different file with other content, not to the old file rewritten in place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
}

struct ChangedFileCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool replaced;
};

} // namespace

// The window must notice that the file on disk is no longer the one it opened. Cancel keeps the
// other program's record and the unsaved changes; Replace writes "Imported" and "Kept" over it and
// clears the modified state.
TEST(Save, AFileChangedByAnotherProgramIsOnlyReplacedWhenTheUserSaysSo) {
    const ChangedFileCase cases[] = {
        {"Cancel", QMessageBox::Cancel, false},
        {"Replace", QMessageBox::Yes, true},
    };
    for (const ChangedFileCase& changedFile : cases) {
        SCOPED_TRACE(changedFile.name);
        ChangedWindow changed = changedWindow();
        TForm1& form = *changed.opened->form;
        changeByAnotherProgram(changed.opened->path);
        // Answers each box with the case's button, so no real box has to be operated. How the
        // buttons look and behave is checked separately below.
        MessageBoxRecorder boxes(changedFile.answer);
        form.Save1Click();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const zv::MessageBoxRequest& question = boxes.boxes()[0];
        EXPECT_EQ(question.text, changed.opened->path +
                                     QStringLiteral(" was changed by another program since it was opened. "
                                                    "Replace it with the catalogue shown here?"));
        EXPECT_EQ(question.buttons, QMessageBox::Save | QMessageBox::Yes | QMessageBox::Cancel);
        // Enter, Esc and the close box give Cancel.
        QMessageBox box;
        // Builds a real box from the recorded request without showing it. The standard buttons
        // carry other labels here, with Yes standing for "Replace", so a mix-up of role and text
        // would otherwise go unnoticed.
        zv::prepareMessageBox(box, question);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
        EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("Save As..."));
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("Replace"));
        EXPECT_EQ(recordNames(*readCatalogue(changed.opened->path)),
                  changedFile.replaced ? (std::vector<std::string>{"Imported", "Kept"})
                                       : std::vector<std::string>{"Other program"});
        EXPECT_EQ(form.isModified(), !changedFile.replaced);
        // Written from here, the file is asked about no more.
        if (changedFile.replaced) {
            form.Save1Click();
            // The recorder keeps counting, so 1 is still the box from the first save. A second one
            // would mean that the window had taken its own write for another program's.
            EXPECT_EQ(boxes.boxes().size(), 1u);
        }
    }
}

TEST(Save, SaveAsInsteadOfReplacingAChangedFileKeepsIt) {
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    changeByAnotherProgram(changed.opened->path);
    const QString elsewhere = changed.opened->folder.filePath(QStringLiteral("mine.zdb"));
    MessageBoxRecorder boxes(QMessageBox::Save);
    // Exit asks about the changes first; Yes saves, which finds the file changed.
    showWindow(form);
    withModalDialogs(
        [&] { ui(form).Exit1->trigger(); },
        {answer(QStringLiteral("Yes")), [&](QWidget* dialog) { chooseFile(dialog, elsewhere); }});
    EXPECT_EQ(recordNames(*readCatalogue(changed.opened->path)), std::vector<std::string>{"Other program"});
    EXPECT_EQ(recordNames(*readCatalogue(elsewhere)), (std::vector<std::string>{"Imported", "Kept"}));
    EXPECT_EQ(form.currentFileName(), elsewhere);
}

TEST(Exit, CancelOverAChangedFileKeepsTheProgramAndTheChanges) {
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    changeByAnotherProgram(changed.opened->path);
    MessageBoxRecorder boxes(QMessageBox::Cancel);
    showWindow(form);
    withModalDialogs([&] { ui(form).Exit1->trigger(); }, {answer(QStringLiteral("Yes"))});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(recordNames(*readCatalogue(changed.opened->path)), std::vector<std::string>{"Other program"});
}

namespace {

QString busyText(const QString& path) {
    return path +
           QStringLiteral(" is being saved by another program.\nRetry once it has finished; Cancel keeps "
                          "the changes here unsaved.");
}

// Answers each box with the next of the answers (Cancel beyond them), first running what goes
// with it; records every box.
class ScriptedBoxes {
public:
    using Step = std::pair<std::function<void()>, QMessageBox::StandardButton>;
    explicit ScriptedBoxes(std::vector<Step> steps) : steps(std::move(steps)) {
        previous = zv::setMessageBoxHandler([this](const zv::MessageBoxRequest& request) {
            shown.push_back(request);
            if (shown.size() > this->steps.size())
                return QMessageBox::Cancel;
            Step& step = this->steps[shown.size() - 1];
            if (step.first)
                step.first();
            return step.second;
        });
    }
    ~ScriptedBoxes() { zv::setMessageBoxHandler(previous); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    std::vector<zv::MessageBoxRequest> shown;

private:
    std::vector<Step> steps;
    zv::MessageBoxHandler previous;
};

} // namespace

// Another program holds the file's writer lock: the save waits its bounded time, then offers
// Retry and Cancel; Cancel writes nothing and keeps the changes, Retry saves once it is free.
TEST(Save, AFileAnotherProgramIsSavingOffersRetryAndCancel) {
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    const QString& path = changed.opened->path;
    const QByteArray before = fileBytes(path);
    std::optional<zv::WriterLock> other = zv::WriterLock::Take(path);
    {
        ScriptedBoxes boxes({{{}, QMessageBox::Cancel}});
        form.Save1Click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        const zv::MessageBoxRequest& box = boxes.shown[0];
        EXPECT_EQ(box.text, busyText(path));
        EXPECT_EQ(box.caption, QStringLiteral("Zelvador Database"));
        EXPECT_EQ(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
        EXPECT_EQ(box.defaultButton, QMessageBox::Retry);
        EXPECT_EQ(box.escapeButton, QMessageBox::Cancel);
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_TRUE(form.isModified());
    }
    ScriptedBoxes boxes({{[&] { other.reset(); }, QMessageBox::Retry}});
    form.Save1Click();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(recordNames(*readCatalogue(path)), (std::vector<std::string>{"Imported", "Kept"}));
    EXPECT_FALSE(form.isModified());
}

// The other program saved while the window waited: the file is asked about before it is replaced.
TEST(Save, AFileSavedByAnotherProgramWhileWaitingIsAskedAbout) {
    ChangedWindow changed = changedWindow();
    TForm1& form = *changed.opened->form;
    const QString& path = changed.opened->path;
    std::optional<zv::WriterLock> other = zv::WriterLock::Take(path);
    ScriptedBoxes boxes({{[&] {
                              changeByAnotherProgram(path);
                              other.reset();
                          },
                          QMessageBox::Retry},
                         {{}, QMessageBox::Cancel}});
    form.Save1Click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, busyText(path));
    EXPECT_EQ(boxes.shown[1].text,
              path + QStringLiteral(" was changed by another program since it was opened. "
                                    "Replace it with the catalogue shown here?"));
    EXPECT_EQ(recordNames(*readCatalogue(path)), std::vector<std::string>{"Other program"});
    EXPECT_TRUE(form.isModified());
}
