// File, Import...: the titles of CD menu executables and CD images merged into the catalogue on show.
#include "ImportProgress.h"
#include "WindowSettings.h"
#include "core/CatalogueDocument.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include "dialogs/UpdateDlg.h"
#include "menuimport/MenuImport.h"
#include "menuimport/SourceFolder.h"
#include "platform/Utf8Text.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString kMenuFile = QStringLiteral("menu95.exe");
// Both at once first, so that images are never hidden; each kind alone beside.
const QStringList kMenuFilters = {QStringLiteral("Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)"),
                                  QStringLiteral("Executable files (*.exe)"),
                                  QStringLiteral("CD images (*.iso *.bin *.cue *.nrg)")};
const QString kMenuSuffix = QStringLiteral("EXE");
const QString kFolderButton = QStringLiteral("ImportFolderButton");

// Thrown from the progress callback: the import stops after the entry just read.
struct ImportCancelled {};

// The folder the dialog's Import Folder takes: the one selected in its list, else the one shown.
QString folderOf(const QFileDialog& dialog) {
    for (const QString& path : dialog.selectedFiles())
        if (QFileInfo(path).isDir())
            return path;
    return dialog.directory().absolutePath();
}

// The update dialog's result is handed to the import as its answer.
static_assert(TTUpdateDlg::kYes == zv::kAnswerYes && TTUpdateDlg::kYesToAll == zv::kAnswerYesToAll &&
              TTUpdateDlg::kNo == zv::kAnswerNo && TTUpdateDlg::kNoToAll == zv::kAnswerNoToAll);

} // namespace

void TForm1::Import1Click() {
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setDefaultSuffix(kMenuSuffix);
    OpenDialog1->selectFile(kMenuFile);
    OpenDialog1->setNameFilters(kMenuFilters);
    const QString remembered = zv::remembered::importFilter();
    OpenDialog1->selectNameFilter(kMenuFilters.contains(remembered) ? remembered : kMenuFilters.first());
    addFolderButton();
    importFolder.clear();
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    zv::remembered::setImportFilter(OpenDialog1->selectedNameFilter());
    const QStringList files =
        importFolder.isEmpty() ? OpenDialog1->selectedFiles() : QStringList{importFolder};
    if (!files.isEmpty())
        ImportFromMenus(files);
}

// A whole folder as the source: every menu and image in it, as one import.
void TForm1::addFolderButton() {
    if (OpenDialog1->findChild<QPushButton*>(kFolderButton))
        return;
    auto* buttons = OpenDialog1->findChild<QDialogButtonBox*>();
    if (!buttons)
        return;
    QPushButton* folder = buttons->addButton(QStringLiteral("Import &Folder"), QDialogButtonBox::ActionRole);
    folder->setObjectName(kFolderButton);
    folder->setToolTip(QStringLiteral("Every menu and CD image in the folder, not in its sub-folders"));
    connect(folder, &QPushButton::clicked, this, [this] {
        importFolder = folderOf(*OpenDialog1);
        static_cast<QDialog*>(OpenDialog1)->done(QDialog::Accepted);
    });
}

void TForm1::ImportFromMenu(const QString& path) {
    ImportFromMenus({path});
}

void TForm1::ImportFromMenus(const QStringList& paths) {
    const QStringList sources = zv::ExpandSourceFolders(paths);
    zv::ImportProgress progress(this, int(sources.size()), importProgressDelayMs);
    zv::ImportCallbacks callbacks;
    callbacks.showMessage = [this](const QString& text, const QString& caption) {
        zv::showMessageBox(this, {text, caption, QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel});
    };
    callbacks.askUpdate = [this](const QString& question) {
        TTUpdateDlg dialog(this, question);
        return dialog.exec();
    };
    callbacks.showStatus = [this](const QString& status) {
        // "Ready." is drawn with the window's next repaint, the others at once.
        setStatusText(status, status != QStringLiteral("Ready."));
    };
    // With several sources the status names each before it is opened, so that a box about one
    // that cannot be opened does not come up under the name of the one before.
    callbacks.sourceStarted = [&, several = sources.size() > 1](const QString& source) {
        if (several)
            setStatusText(QStringLiteral("Importing resources from %1...")
                              .arg(zv::codepage::escapeControls(QFileInfo(source).fileName())),
                          true);
        progress.sourceStarted(source);
    };
    // The document has rebuilt the selector and the list by now.
    callbacks.rebuildViews = [this] {
        Save1->setEnabled(true);
        SaveAs1->setEnabled(true);
    };
    callbacks.menuEntries = [&](int entries) { progress.menuEntries(entries); };
    callbacks.entryHandled = [&](const QString&, zv::EntryAction) {
        if (progress.entryDone())
            throw ImportCancelled{};
    };
    // Until the records are sorted at the end the list keeps its rows: the import only appends
    // records and marks those it replaces.
    zv::ImportOutcome outcome;
    try {
        outcome = openDocument->import(sources, std::move(callbacks));
    } catch (const ImportCancelled&) {
        // As after an import stopped by its limit: what was read stays, sorted and shown, unsaved.
        setStatusText(QStringLiteral("Import cancelled: the titles imported so far are kept, not saved."),
                      true);
        return;
    }
    if (sources.size() > 1 && !outcome.unreadable.isEmpty()) {
        QStringList names;
        for (const QString& path : outcome.unreadable)
            names << zv::codepage::escapeControls(QDir::toNativeSeparators(path));
        zv::showMessageBox(
            this,
            {QStringLiteral("These files could not be read and were not imported:\n") + names.join(u'\n'),
             QStringLiteral("Import"), QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel});
    }
}
