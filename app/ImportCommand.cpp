// File, Import...: the titles of a CD's menu executable merged into the catalogue on show.
#include "CatalogueDocument.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include "dialogs/UpdateDlg.h"
#include "menuimport/MenuImport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kMenuFile = QStringLiteral("menu95.exe");
// Menus first, as always; CD images beside them, and both at once for a mixed choice.
const QStringList kMenuFilters = {QStringLiteral("Executable files (*.exe)"),
                                  QStringLiteral("CD images (*.iso *.bin *.cue *.nrg)"),
                                  QStringLiteral("Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)")};
const QString kMenuSuffix = QStringLiteral("EXE");

// The update dialog's result is handed to the import as its answer.
static_assert(TTUpdateDlg::kYes == zv::kAnswerYes && TTUpdateDlg::kYesToAll == zv::kAnswerYesToAll &&
              TTUpdateDlg::kNo == zv::kAnswerNo && TTUpdateDlg::kNoToAll == zv::kAnswerNoToAll);

} // namespace

void TForm1::Import1Click() {
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setDefaultSuffix(kMenuSuffix);
    OpenDialog1->selectFile(kMenuFile);
    OpenDialog1->setNameFilters(kMenuFilters);
    OpenDialog1->selectNameFilter(kMenuFilters.first());
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (!files.isEmpty())
        ImportFromMenus(files);
}

void TForm1::ImportFromMenu(const QString& path) {
    ImportFromMenus({path});
}

void TForm1::ImportFromMenus(const QStringList& paths) {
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
    if (paths.size() > 1)
        callbacks.sourceStarted = [this](const QString& source) {
            setStatusText(QStringLiteral("Importing resources from %1...").arg(QFileInfo(source).fileName()),
                          true);
        };
    // The document has rebuilt the selector and the list by now.
    callbacks.rebuildViews = [this] {
        Save1->setEnabled(true);
        SaveAs1->setEnabled(true);
    };
    // Until the records are sorted at the end the list keeps its rows: the import only appends
    // records and marks those it replaces.
    const zv::ImportOutcome outcome = openDocument->import(paths, std::move(callbacks));
    if (paths.size() > 1 && !outcome.unreadable.isEmpty()) {
        QStringList names;
        for (const QString& path : outcome.unreadable)
            names << QDir::toNativeSeparators(path);
        zv::showMessageBox(
            this,
            {QStringLiteral("These files could not be read and were not imported:\n") + names.join(u'\n'),
             QStringLiteral("Import"), QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel});
    }
}
