// The file commands of the main window: Open, Save, Save As, Exit, closing by the frame, Export.
#include "FileDialog.h"
#include "ZelvadorApplication.h"
#include "core/CatalogueDocument.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include "dialogs/confirm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <optional>

namespace {

const QString kCatalogueFilter = QStringLiteral("Zelvador database files (*.zdb)");
const QString kTextFilter = QStringLiteral("Text files (*.txt)");
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kCatalogueSuffix = QStringLiteral("zdb");
const QString kTextSuffix = QStringLiteral("txt");
const QString kCsvSuffix = QStringLiteral("csv");

void reportExportFailure(QWidget* parent, const QString& path,
                         const std::optional<zv::WriteFailure>& failure) {
    if (!failure)
        return;
    const QString what = failure->opened ? QStringLiteral("Unable to write export file")
                                         : QStringLiteral("Unable to open export file");
    zv::showMessageBox(parent, {what + u'\n' + path + u'\n' + failure->reason, QStringLiteral("File Error"),
                                QMessageBox::Warning, QMessageBox::Ok});
}

bool isCsvName(const QString& path) {
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

// The name last chosen in the save dialog with the suffix of the command that offers it now: a
// catalogue name for Save As, an export name for Export. Either command would otherwise offer
// the other's file, and Enter would write over it.
QString withCommandSuffix(const QString& name, const QString& suffix) {
    if (name.isEmpty())
        return name;
    const QFileInfo info(name);
    QString stem = name;
    for (const QString& known : {kCatalogueSuffix, kTextSuffix, kCsvSuffix})
        if (info.suffix().compare(known, Qt::CaseInsensitive) == 0)
            stem.chop(known.size() + 1);
    return stem + u'.' + suffix;
}

// "FILE was changed by another program...": Save As..., Replace or Cancel, Cancel as well for Esc
// and the close box.
QMessageBox::StandardButton askReplaceChangedFile(QWidget* parent, const QString& path) {
    zv::MessageBoxRequest question{
        QDir::toNativeSeparators(path) +
            QStringLiteral(" was changed by another program since it was opened. Replace it with the "
                           "catalogue shown here?"),
        QStringLiteral("Zelvador Database"), QMessageBox::Warning,
        QMessageBox::Save | QMessageBox::Yes | QMessageBox::Cancel};
    question.buttonTexts = {{QMessageBox::Save, QStringLiteral("Save As...")},
                            {QMessageBox::Yes, QStringLiteral("Replace")}};
    question.defaultButton = QMessageBox::Cancel;
    question.escapeButton = QMessageBox::Cancel;
    return zv::showMessageBox(parent, question);
}

// "FILE is being saved by another program": Retry or Cancel, Cancel as well for Esc and the close
// box.
bool askRetryBusyFile(QWidget* parent, const QString& path) {
    zv::MessageBoxRequest question{
        QDir::toNativeSeparators(path) +
            QStringLiteral(" is being saved by another program.\nRetry once it has "
                           "finished; Cancel keeps the changes here unsaved."),
        QStringLiteral("Zelvador Database"), QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel};
    question.defaultButton = QMessageBox::Retry;
    question.escapeButton = QMessageBox::Cancel;
    return zv::showMessageBox(parent, question) == QMessageBox::Retry;
}

void showSaveFailure(QWidget* parent, const QString& path, const zv::WriteFailure& failure) {
    const QString what = failure.opened ? QStringLiteral("Unable to write database file")
                                        : QStringLiteral("Unable to open database destination file");
    zv::showMessageBox(parent, {what + u'\n' + path + u'\n' + failure.reason, QStringLiteral("File Error"),
                                QMessageBox::Warning, QMessageBox::Ok});
}

// The writer's lock of path for one save, asked for again while the user chooses Retry; none
// when the user cancels or it cannot be taken (told). The window keeps painting while it waits.
std::optional<zv::WriterLock> lockForSave(QWidget* parent, const zv::CatalogueDocument& document,
                                          const QString& path) {
    for (;;) {
        try {
            const zv::BusyCursor busy;
            return document.lockForSave(
                path, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        } catch (const zv::WriterLockBusy&) {
            if (!askRetryBusyFile(parent, path))
                return std::nullopt;
        } catch (const zv::ZVError& error) {
            showSaveFailure(parent, path, {false, error.text()});
            return std::nullopt;
        }
    }
}

QString chosenFile(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

void TForm1::Open1Click() {
    OpenDialog2->setDefaultSuffix(kCatalogueSuffix);
    OpenDialog2->selectFile(currentFileName());
    OpenDialog2->setNameFilter(kCatalogueFilter);
    if (OpenDialog2->exec() != QDialog::Accepted)
        return;
    const QString path = chosenFile(*OpenDialog2);
    if (path.isEmpty() || !ChangesMayGo())
        return;
    // Whatever was unsaved has been saved or given up by now.
    OpenDatabase(path);
}

void TForm1::Save1Click() {
    SaveCatalogue();
}

void TForm1::SaveAs1Click() {
    SaveCatalogueAs(withCommandSuffix(saveDialogName, kCatalogueSuffix));
}

bool TForm1::SaveCatalogue() {
    const QString& fileName = currentFileName();
    if (fileName.isEmpty())
        return SaveCatalogueAs(withCommandSuffix(saveDialogName, kCatalogueSuffix));
    // A file that could not be read is not replaced with one click: the save dialog asks first.
    if (!openDocument->cameWholeFromFile())
        return SaveCatalogueAs(fileName);
    return WriteCatalogue(fileName);
}

bool TForm1::SaveCatalogueAs(const QString& proposed) {
    SaveDialog1->setNameFilter(kCatalogueFilter);
    SaveDialog1->setDefaultSuffix(kCatalogueSuffix);
    SaveDialog1->selectFile(proposed);
    if (SaveDialog1->exec() != QDialog::Accepted)
        return false;
    const QString path = chosenFile(*SaveDialog1);
    if (path.isEmpty())
        return false;
    saveDialogName = path;
    return WriteCatalogue(path);
}

bool TForm1::WriteCatalogue(const QString& path) {
    // The file another program's change made, once the user chose to replace it.
    std::optional<zv::FileIdentity> replaceAgreed;
    bool refusedMeanwhile = false;
    for (;;) {
        // Held from the check below to the end of the commit: no other writer comes between.
        std::optional<zv::WriterLock> lock = lockForSave(this, *openDocument, path);
        if (!lock)
            return false;
        // Another program's change to the file would be lost under this write.
        const bool changed =
            refusedMeanwhile || (openDocument->isDocumentFile(path) && openDocument->fileChangedOnDisk());
        if (changed && zv::FileIdentityOf(path) != replaceAgreed) {
            const QMessageBox::StandardButton answer = askReplaceChangedFile(this, path);
            if (answer == QMessageBox::Save) {
                lock.reset();
                return SaveCatalogueAs(path);
            }
            if (answer != QMessageBox::Yes)
                return false;
            replaceAgreed = zv::FileIdentityOf(path);
        }
        std::optional<zv::WriteFailure> failure;
        {
            const zv::BusyCursor busy;
            failure = openDocument->save(path, &*lock);
        }
        // Changed between the check and the commit: asked again, about the file there now.
        if (failure && failure->changedMeanwhile) {
            refusedMeanwhile = true;
            continue;
        }
        if (failure) {
            showSaveFailure(this, path, *failure);
            return false;
        }
        rememberFile(path);
        return true;
    }
}

bool TForm1::ChangesMayGo() {
    if (!isModified())
        return true;
    int answer = 0;
    {
        TConfirmDlg question(this, QStringLiteral("Database has changed, do you want to save ?"));
        answer = question.exec();
    }
    if (answer == TConfirmDlg::kYes)
        return SaveCatalogue();
    // Only No gives the changes up; a question ended any other way decided nothing.
    return answer == TConfirmDlg::kNo;
}

void TForm1::Exit1Click() {
    if (!ChangesMayGo())
        return;
    // The catalogue goes with the window when the program ends.
    exiting = true;
    close();
    QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An error on the way (shown by runGuarded) keeps the window and its changes, as in Exit.
    bool mayClose = exiting;
    if (!mayClose)
        zv::runGuarded([&] { mayClose = ChangesMayGo(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    saveWindowState();
    event->accept();
}

void TForm1::Export1Click() {
    // The kind last exported is offered first; a name typed without extension gets the one of
    // the kind chosen, not a catalogue name.
    const bool wasCsv = exportedCsvLast;
    SaveDialog1->setNameFilters({kTextFilter, kCsvFilter});
    SaveDialog1->selectNameFilter(wasCsv ? kCsvFilter : kTextFilter);
    SaveDialog1->setDefaultSuffix(wasCsv ? kCsvSuffix : kTextSuffix);
    const QMetaObject::Connection suffix =
        connect(SaveDialog1, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            SaveDialog1->setDefaultSuffix(filter == kCsvFilter ? kCsvSuffix : kTextSuffix);
        });
    SaveDialog1->selectFile(withCommandSuffix(saveDialogName, wasCsv ? kCsvSuffix : kTextSuffix));
    // The catalogue's own file, under any name, is refused while the dialog is still open.
    SaveDialog1->setAcceptCheck([this](const QString& path) { return openDocument->exportRefusal(path); });
    const bool chosen = SaveDialog1->exec() == QDialog::Accepted;
    SaveDialog1->setAcceptCheck({});
    disconnect(suffix);
    const QString path = chosen ? chosenFile(*SaveDialog1) : QString();
    const bool csv = SaveDialog1->selectedNameFilter() == kCsvFilter || isCsvName(path);
    SaveDialog1->setDefaultSuffix(kCatalogueSuffix);
    if (path.isEmpty())
        return;
    saveDialogName = path;
    exportedCsvLast = csv;
    if (csv)
        ExportCsvCatalogue(path);
    else
        ExportCatalogue(path);
}

void TForm1::ExportCatalogue(const QString& path) {
    // The export leaves the records where they are: the list and its selection stay.
    const zv::BusyCursor busy;
    reportExportFailure(this, path, openDocument->exportTo(path, zv::ExportFormat::Text));
}

void TForm1::ExportCsvCatalogue(const QString& path) {
    const zv::BusyCursor busy;
    reportExportFailure(this, path, openDocument->exportTo(path, zv::ExportFormat::Csv));
}
