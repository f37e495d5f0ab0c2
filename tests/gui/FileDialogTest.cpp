#include "app/FileDialog.h"
#include "app/zelvador1.h"
#include "gui/support/WindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// Looks the edit up by object name and gives null when the dialog has no such child, so callers
// check before use.
QLineEdit* nameEdit(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Puts a whole path into the dialog's name edit and confirms it, as a user may. Set at once,
// the name raises no completion list, which would take the Enter for itself.
void typePath(QWidget* dialog, const QString& path) {
    // The assertion below returns from this helper only; the calling handler carries on after a
    // failure.
    QLineEdit* typed = nameEdit(dialog);
    ASSERT_NE(typed, nullptr);
    // The folder's list loads in the background and may select the preset file late.
    QTest::qWait(50);
    typed->setText(path);
    // With nothing selected in the views, Enter is answered with the typed path and not with a
    // file the list had chosen. A view that has no model yet has no selection model either, hence
    // the null check.
    for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>())
        if (list->selectionModel())
            list->selectionModel()->clearSelection();
    QTest::keyClick(typed, Qt::Key_Return);
}

struct MissingFolderCase {
    const char* name;
    // Must raise the dialog itself, since it runs inside withModalDialog.
    std::function<void(TForm1&)> command;
};

TEST(FileDialog, ANameInAFolderThatDoesNotExistIsRefusedInTheDialog) {
    const MissingFolderCase cases[] = {
        {"Open", [](TForm1& form) { ui(form).Open1->trigger(); }},
        {"Save As", [](TForm1& form) { form.SaveAs1Click(); }},
        {"Export", [](TForm1& form) { ui(form).Export1->trigger(); }},
    };
    for (const MissingFolderCase& missing : cases) {
        SCOPED_TRACE(missing.name);
        auto opened = openWindow({{.name = "Kept"}});
        TForm1& form = *opened->form;
        const QString folder = opened->folder.filePath(QStringLiteral("no-such-folder"));
        const QString typed = folder + QStringLiteral("/x.zdb");
        MessageBoxRecorder boxes;
        bool stillAsking = false;
        withModalDialog([&] { missing.command(form); },
                        [&](QWidget* dialog) {
                            typePath(dialog, typed);
                            stillAsking = dialog->isVisible();
                        });
        EXPECT_TRUE(stillAsking) << "the dialog waits for another name";
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, folder + QStringLiteral("\nDirectory not found.\nPlease verify the "
                                                                 "correct directory name was given."));
        EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(form.currentFileName(), opened->path);
        EXPECT_EQ(listedNames(form), QStringList{"Kept"});
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST(FileDialog, ANameInAFolderThatExistsStillGoesThrough) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    const QString path = opened->folder.filePath(QStringLiteral("new.zdb"));
    MessageBoxRecorder boxes;
    withModalDialog([&] { ui(form).Open1->trigger(); }, [&](QWidget* dialog) { typePath(dialog, path); });
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Unable to open database file\n") + path)
        << "the file itself need not exist";
    EXPECT_EQ(form.currentFileName(), path);
}

// The completion list is a window of its own: left on the screen it would take the next click.
TEST(FileDialog, TheCompletionListGoesWithTheDialog) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    for (const char* name : {"alpha.zdb", "alps.zdb"})
        QFile(opened->folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    QAbstractItemView* popup = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first time" : "the dialog shown again completes again");
        withModalDialog([&] { ui(form).Open1->trigger(); },
                        [&](QWidget* dialog) {
                            auto* files = qobject_cast<QFileDialog*>(dialog);
                            ASSERT_NE(files, nullptr);
                            files->setDirectory(opened->folder.path());
                            auto* model = files->findChild<QFileSystemModel*>();
                            ASSERT_NE(model, nullptr);
                            ASSERT_TRUE(QTest::qWaitFor(
                                [&] { return model->index(opened->folder.filePath("alps.zdb")).isValid(); }));
                            QLineEdit* typed = nameEdit(dialog);
                            ASSERT_NE(typed, nullptr);
                            typed->setFocus();
                            typed->clear();
                            QTest::keyClicks(typed, QStringLiteral("al"));
                            ASSERT_NE(typed->completer(), nullptr);
                            popup = typed->completer()->popup();
                            ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
                            // Clicked while the list is open: the click goes to the button.
                            pressButton(dialog, QStringLiteral("Cancel"));
                        });
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(ui(form).OpenDialog2->isVisible());
        EXPECT_FALSE(popup->isVisible());
        // Nothing brings it back while the dialog is away.
        QTest::qWait(50);
        EXPECT_FALSE(popup->isVisible());
    }
}

} // namespace
