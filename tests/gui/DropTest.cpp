// Files dropped on the window, as a file manager drops them.
#include "app/zelvador1.h"
#include "catalogue/Database.h"
#include "dialogs/confirm.h"
#include "gui/support/WindowFixture.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zvtest;

namespace {

// Packs local paths as file URLs, the form in which dragged files arrive. The caller owns the
// result and has to keep it until the events that point to it have been handled.
std::unique_ptr<QMimeData> filesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Drags the files over the window and drops them on it; false when the window refused them.
bool drop(TForm1& form, const QStringList& paths) {
    QWidget* on = &form;
    // Both events below hold a bare pointer to this object, so it stays owned here until the
    // function returns.
    const auto data = filesData(paths);
    const QPoint at = on->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &enter);
    // Qt sends no drop to a widget that refused the drag, so the helper stops here as well.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &dropped);
    // The window takes the files once the drop has ended.
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

TEST(Drop, OnlyLocalFilesAreTaken) {
    TForm1 form;
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://zelvador.example/menu95.exe"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(ui(form).RichEdit1->acceptDrops() || ui(form).RichEdit1->viewport()->acceptDrops())
        << "a dropped file never becomes text of the description";
}

TEST(Drop, ACatalogueOpensAskingAboutUnsavedChangesAsOpenDoes) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    // A catalogue by its first bytes, whatever its name.
    const QString other = opened->folder.filePath(QStringLiteral("other-catalogue"));
    writeCatalogue(*makeCatalogue({{.name = "Other"}}), other);
    form.ImportFromMenu(writeMenu(opened->folder, {{"ZV009A", {"Imported"}}}));
    ASSERT_TRUE(form.isModified());
    // The order matters. The empty answer closes the question and must leave the import unsaved in
    // the window, for the second pass is asked again only if there are still changes. "No" then
    // drops them and lets the other catalogue open. The drop counts as accepted in both passes,
    // whatever the user answers.
    for (const char* answer : {"", "No"}) {
        SCOPED_TRACE(answer);
        const bool asked = withModalDialog([&] { EXPECT_TRUE(drop(form, {other})); },
                                           [&](QWidget* dialog) {
                                               ASSERT_NE(qobject_cast<TConfirmDlg*>(dialog), nullptr);
                                               if (*answer)
                                                   pressButton(dialog, QString::fromLatin1(answer));
                                               else
                                                   dialog->close();
                                           });
        EXPECT_TRUE(asked);
    }
    EXPECT_EQ(form.currentFileName(), other);
    EXPECT_EQ(listedNames(form), QStringList{QStringLiteral("Other")});
}

// A catalogue by its name that is a FIFO is refused as Open refuses it, without waiting on it.
TEST(Drop, ACatalogueThatIsAFifoIsNamedAsNoRegularFile) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    const QString fifo = opened->folder.filePath(QStringLiteral("fifo.zdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const MessageBoxRecorder boxes;
    EXPECT_TRUE(drop(form, {fifo}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              QDir::toNativeSeparators(fifo) + QStringLiteral(" is not a regular file"));
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("File Error"));
}

// CD 3 already holds a title, so importing first.exe raises the question. "Yes to All" puts
// "Three" in place of "Held", and the menu found in the folder then replaces "Three" with its own
// title without a second dialog.
TEST(Drop, MenusImagesAndFoldersAreOneImport) {
    auto opened = openWindow({{.cd = 3, .name = "Held"}});
    TForm1& form = *opened->form;
    QTemporaryDir folder;
    writeMenu(folder, {{"ZV003A", {"Three from the folder"}}}, QStringLiteral("in-folder.exe"));
    const QString first = writeMenu(opened->folder, {{"ZV003A", {"Three"}}}, QStringLiteral("first.exe"));
    QStringList questions;
    // One question for CD 3; its "Yes to All" holds for the folder's menu too: one import.
    const int dialogs = withModalDialogs(
        [&] {
            EXPECT_TRUE(drop(form, {first, folder.path()}));
        },
        {[&](QWidget* update) {
            questions << update->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            pressButton(update, QStringLiteral("Yes to All"));
        }});
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(listedNames(form), QStringList{QStringLiteral("Three from the folder")});
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(form.currentFileName(), opened->path);
}

TEST(Drop, OneCatalogueAtATime) {
    auto opened = openWindow({{.name = "Kept"}});
    TForm1& form = *opened->form;
    const QString first = opened->folder.filePath(QStringLiteral("first.zdb"));
    const QString second = opened->folder.filePath(QStringLiteral("second.zdb"));
    writeCatalogue(*makeCatalogue({{.name = "First"}}), first);
    writeCatalogue(*makeCatalogue({{.name = "Second"}}), second);
    const QString menu = writeMenu(opened->folder, {{"ZV009A", {"Imported"}}});
    EXPECT_TRUE(drop(form, {menu, first, second}));
    EXPECT_EQ(form.currentFileName(), first);
    EXPECT_EQ(listedNames(form), QStringList{QStringLiteral("First")});
    EXPECT_FALSE(form.isModified()) << "nothing was imported";
    EXPECT_EQ(
        ui(form).StatusPanel->text(),
        QStringLiteral("One catalogue at a time: first.zdb was opened, the other files were left alone."));
}

} // namespace
