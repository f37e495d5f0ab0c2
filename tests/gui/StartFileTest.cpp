// Which catalogue the window opens at start, the catalogues it remembers, and its title.
#include "app/WindowSettings.h"
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "dialogs/confirm.h"
#include "gui/support/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zvtest;

namespace {

// The whole text is compared, line break included, when a start finds no catalogue to open.
const QString kNotFoundText = QStringLiteral(
    "Zelvador database file not found.\nPlease locate the file by selecting Open from the file menu.");

// A catalogue file of one title of that name, in folder.
QString catalogueFile(const QTemporaryDir& folder, const QString& fileName, const char* title) {
    const QString path = folder.filePath(fileName);
    // Written at once, so the returned path names an existing file that a form can open.
    writeCatalogue(*makeCatalogue({{.name = title}}), path);
    return path;
}

QStringList recentEntries(const TForm1& form) {
    QStringList entries;
    for (const QAction* action : ui(form).OpenRecent1->actions())
        if (action->objectName().startsWith(QStringLiteral("RecentFile")))
            entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
    return entries;
}

// The ampersand makes the number the entry's access key, so entry 2 begins with "&2 ". The path
// goes in last, so a percent sign in it is not taken for a placeholder.
QString entryText(int number, const QString& path) {
    return QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(path));
}

TEST(StartFile, AFileNamedOnTheCommandLineIsOpenedInsteadOfTheDefaultOne) {
    QTemporaryDir folder;
    // The working directory holds a default catalogue that could be opened, so the test fails if
    // the named file does not come first.
    catalogueFile(folder, QStringLiteral("zelvador.zdb"), "Default");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    catalogueFile(folder, QStringLiteral("sub/named.zdb"), "Named");
    const WorkingDirectory inside(folder.path());
    const MessageBoxRecorder boxes;
    TForm1 form;
    // Has to be set before the window is shown, because the file is opened as part of showing it.
    // The relative path is resolved against the working directory.
    form.setFileToOpen(QStringLiteral("sub/named.zdb"));
    showWindow(form);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(listedNames(form), QStringList{QStringLiteral("Named")});
    // By its full path, as the default file is.
    EXPECT_EQ(form.currentFileName(),
              QDir::toNativeSeparators(folder.filePath(QStringLiteral("sub/named.zdb"))));
}

TEST(StartFile, ANamedFileThatCannotBeReadIsToldAsOpenTellsIt) {
    QTemporaryDir folder;
    const WorkingDirectory inside(folder.path());
    QFile text(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Just some notes.\n");
    text.close();
    // Never opened to wait on, whether or not a program writes into it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.zdb"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.zdb")));
    const QString noFile = QStringLiteral(" is not a regular file");
    const struct {
        const char* file;
        QString firstLine;
        QMessageBox::Icon icon;
    } cases[] = {
        {"notes.txt", QStringLiteral("Database Read Error:"), QMessageBox::Information},
        {"missing.zdb", QStringLiteral("Unable to open database file"), QMessageBox::Warning},
        {"fifo.zdb", QDir::toNativeSeparators(folder.filePath(QStringLiteral("fifo.zdb"))) + noFile,
         QMessageBox::Warning},
        {"folder.zdb", QDir::toNativeSeparators(folder.filePath(QStringLiteral("folder.zdb"))) + noFile,
         QMessageBox::Warning},
        {"/dev/zero", QStringLiteral("/dev/zero") + noFile, QMessageBox::Warning},
    };
    for (const auto& named : cases) {
        SCOPED_TRACE(named.file);
        const MessageBoxRecorder boxes;
        TForm1 form;
        form.setFileToOpen(QString::fromLatin1(named.file));
        showWindow(form);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_TRUE(boxes.boxes()[0].text.startsWith(named.firstLine)) << boxes.boxes()[0].text.toStdString();
        EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
        EXPECT_EQ(boxes.boxes()[0].icon, named.icon);
        EXPECT_EQ(
            form.currentFileName(),
            QDir::toNativeSeparators(QDir(folder.path()).absoluteFilePath(QString::fromLatin1(named.file))));
        EXPECT_TRUE(ui(form).zvselect->count() == 1 && ui(form).ZVDataList->model()->rowCount() == 0);
    }
}

// The default file looked for at start is not waited on either.
TEST(StartFile, ADefaultFileThatIsAFifoIsNamedAsNoRegularFile) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("zelvador.zdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const WorkingDirectory inside(folder.path());
    const MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              QDir::toNativeSeparators(fifo) + QStringLiteral(" is not a regular file"));
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
    EXPECT_EQ(ui(form).ZVDataList->model()->rowCount(), 0);
}

// Each TForm1 stands for one run of the program, and the scopes end one run before the next
// begins. The runs share only what is stored between them, so a later form shows what an earlier
// one remembered.
TEST(StartFile, WithoutAnyTheLastCatalogueOpenedOrSavedIsOpened) {
    QTemporaryDir folder;
    QTemporaryDir empty;
    const QString opened = catalogueFile(folder, QStringLiteral("opened.zdb"), "Opened");
    const QString saved = folder.filePath(QStringLiteral("saved.zdb"));
    {
        const MessageBoxRecorder boxes;
        TForm1 form;
        // The form is never shown here: opening a catalogue is enough for it to be remembered.
        form.OpenDatabase(opened);
        // A copy of a real catalogue, so that the second run can open it under another name.
        ASSERT_TRUE(QFile::copy(opened, saved));
    }
    // The directory is empty, so no start below can find a default catalogue there, and what opens
    // must come from the remembered one.
    const WorkingDirectory inside(empty.path());
    {
        const MessageBoxRecorder boxes;
        TForm1 form;
        showWindow(form);
        EXPECT_TRUE(boxes.boxes().empty());
        // No file was named for this run, so the path can only come from the run before.
        EXPECT_EQ(form.currentFileName(), opened);
        form.OpenDatabase(saved);
        // Saved last, under another name.
        const QString savedAs = folder.filePath(QStringLiteral("saved-as.zdb"));
        // Saving under a new name comes after opening saved.zdb, so saved-as.zdb is now the latest
        // and must win in the next run.
        withModalDialog([&] { form.SaveAs1Click(); }, [&](QWidget* dialog) { chooseFile(dialog, savedAs); });
        ASSERT_TRUE(QFileInfo::exists(savedAs));
    }
    {
        const MessageBoxRecorder boxes;
        TForm1 form;
        showWindow(form);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(form.currentFileName(), folder.filePath(QStringLiteral("saved-as.zdb")));
    }
    // The last one gone, the first start's box again, and no other file in its place.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("saved-as.zdb"))));
    const MessageBoxRecorder boxes;
    TForm1 form;
    showWindow(form);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // opened.zdb and saved.zdb still exist and were used earlier, but the start tries only the
    // latest one and then tells that no file was found.
    EXPECT_EQ(boxes.boxes()[0].text, kNotFoundText);
    EXPECT_TRUE(form.currentFileName().isEmpty());
}

TEST(RecentFiles, TheLastEightLatestFirstMissingOnesGreyedWithClear) {
    QTemporaryDir folder;
    const MessageBoxRecorder boxes;
    TForm1 form;
    EXPECT_FALSE(ui(form).OpenRecent1->menuAction()->isEnabled()) << "nothing to offer yet";
    QStringList paths;
    for (int i = 1; i <= 9; ++i)
        paths << catalogueFile(folder, QStringLiteral("c%1.zdb").arg(i), "x");
    for (const QString& path : paths)
        form.OpenDatabase(path);
    // Opened again, a catalogue moves to the top rather than coming twice.
    form.OpenDatabase(paths[4]);
    ASSERT_TRUE(QFile::remove(paths[7]));
    emit ui(form).OpenRecent1->aboutToShow();
    EXPECT_TRUE(ui(form).OpenRecent1->menuAction()->isEnabled());
    EXPECT_EQ(recentEntries(form), (QStringList{entryText(1, paths[4]), entryText(2, paths[8]),
                                                entryText(3, paths[7]) + " (greyed)", entryText(4, paths[6]),
                                                entryText(5, paths[5]), entryText(6, paths[3]),
                                                entryText(7, paths[2]), entryText(8, paths[1])}));

    form.findChild<QAction*>(QStringLiteral("RecentFile6"))->trigger();
    EXPECT_EQ(form.currentFileName(), paths[3]);
    EXPECT_EQ(recentEntries(form).value(0), entryText(1, paths[3]));

    form.findChild<QAction*>(QStringLiteral("ClearRecent1"))->trigger();
    EXPECT_TRUE(recentEntries(form).isEmpty());
    EXPECT_FALSE(ui(form).OpenRecent1->menuAction()->isEnabled());
    TForm1 next;
    EXPECT_FALSE(ui(next).OpenRecent1->menuAction()->isEnabled());
}

TEST(RecentFiles, OpeningOneAsksAboutUnsavedChangesAsOpenDoes) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    const QString other = catalogueFile(opened->folder, QStringLiteral("other.zdb"), "Other");
    // The order of these two calls puts the current catalogue first in the menu and the other one
    // second, which is why RecentFile2 is triggered below.
    form.OpenDatabase(other);
    form.OpenDatabase(opened->path);
    // The import changes the catalogue without saving it, and that is what makes the question come
    // up.
    form.ImportFromMenu(writeMenu(opened->folder, {{"ZV009A", {"Imported"}}}));
    ASSERT_TRUE(form.isModified());
    // Kept by the answer of a question closed by its frame; given up by No.
    for (const bool giveUp : {false, true}) {
        // Closing the question comes first because it keeps the changes, so the same form asks
        // again on the second pass. No gives the changes up and opens the other file.
        SCOPED_TRACE(giveUp ? "No" : "closed");
        const bool asked =
            withModalDialog([&] { form.findChild<QAction*>(QStringLiteral("RecentFile2"))->trigger(); },
                            [&](QWidget* dialog) {
                                ASSERT_NE(qobject_cast<TConfirmDlg*>(dialog), nullptr);
                                if (giveUp)
                                    pressButton(dialog, QStringLiteral("No"));
                                else
                                    dialog->close();
                            });
        EXPECT_TRUE(asked);
        EXPECT_EQ(form.currentFileName(), giveUp ? other : opened->path);
    }
}

TEST(WindowTitle, NamesTheFileAndShowsUnsavedChanges) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    const MessageBoxRecorder boxes;
    showWindow(form);
    const QString dash = QStringLiteral(" \u2014 ");
    EXPECT_EQ(form.windowHandle()->title(), "catalogue.zdb" + dash + "Zelvador Database");
    EXPECT_EQ(form.windowFilePath(), opened->path);
    form.ImportFromMenu(writeMenu(opened->folder, {{"ZV009A", {"Imported"}}}));
    EXPECT_EQ(form.windowHandle()->title(), "catalogue.zdb*" + dash + "Zelvador Database");
    EXPECT_TRUE(form.isWindowModified());
    form.Save1Click();
    EXPECT_EQ(form.windowHandle()->title(), "catalogue.zdb" + dash + "Zelvador Database");

    // Without a file: the program's name only, and "Untitled*" once there are unsaved changes.
    zv::remembered::clearRecentFiles();
    TForm1 untitled;
    showWindow(untitled);
    EXPECT_EQ(untitled.windowHandle()->title(), QStringLiteral("Zelvador Database"));
    untitled.ImportFromMenu(writeMenu(opened->folder, {}, QStringLiteral("none.exe")));
    ASSERT_FALSE(untitled.isModified());
    EXPECT_EQ(untitled.windowHandle()->title(), QStringLiteral("Zelvador Database"));
    untitled.ImportFromMenu(writeMenu(opened->folder, {{"ZV009A", {"Imported"}}}, QStringLiteral("m.exe")));
    ASSERT_TRUE(untitled.isModified());
    EXPECT_EQ(untitled.windowHandle()->title(), "Untitled*" + dash + "Zelvador Database");
    EXPECT_TRUE(untitled.windowFilePath().isEmpty());
    // Saved under a name, the file's name replaces it.
    const QString saved = opened->folder.filePath(QStringLiteral("saved.zdb"));
    withModalDialog([&] { ui(untitled).Save1->trigger(); },
                    [&](QWidget* dialog) { chooseFile(dialog, saved); });
    EXPECT_EQ(untitled.windowHandle()->title(), "saved.zdb" + dash + "Zelvador Database");
}

} // namespace
