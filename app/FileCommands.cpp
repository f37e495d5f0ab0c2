// The file commands of the main window: Open, Save, Save As, Exit, closing by the frame, Export.
#include "TitleListModel.h"
#include "ZelvadorApplication.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include "catalogue/WriteToPath.h"
#include "dialogs/confirm.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <functional>
#include <optional>

namespace {

const QString kCatalogueFilter = QStringLiteral("Zelvador database files (*.zdb)");
const QString kTextFilter = QStringLiteral("Text files (*.txt)");
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kCatalogueSuffix = QStringLiteral("ZDB");
const QString kTextSuffix = QStringLiteral("txt");
const QString kCsvSuffix = QStringLiteral("csv");

// What went wrong while writing a file: before anything was written (the file could not be
// opened), or later. The old file is intact either way, or the reason says what became of it.
struct WriteFailure {
    bool opened = false;
    QString reason;
};

// Runs one of the store's writes under the busy cursor.
std::optional<WriteFailure> writeFile(const std::function<void()>& write) {
    const zv::BusyCursor busy;
    try {
        write();
    } catch (const zv::FileWriteError& error) {
        return WriteFailure{error.opened(), error.text()};
    } catch (const zv::ZVError& error) {
        // The writer's own failure: the file was open.
        return WriteFailure{true, error.text()};
    }
    return std::nullopt;
}

void reportExportFailure(QWidget* parent, const QString& path, const std::optional<WriteFailure>& failure) {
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

QString chosenFile(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

void TForm1::Open1Click() {
    OpenDialog2->setDefaultSuffix(kCatalogueSuffix);
    OpenDialog2->selectFile(fileName);
    OpenDialog2->setNameFilter(kCatalogueFilter);
    if (OpenDialog2->exec() != QDialog::Accepted)
        return;
    const QString path = chosenFile(*OpenDialog2);
    if (path.isEmpty() || !ChangesMayGo())
        return;
    OpenDatabase(path);
    // Whatever was unsaved has been saved or given up by now.
    modified = false;
}

void TForm1::Save1Click() {
    SaveCatalogue();
}

void TForm1::SaveAs1Click() {
    SaveCatalogueAs(saveDialogName);
}

bool TForm1::SaveCatalogue() {
    if (fileName.isEmpty())
        return SaveCatalogueAs(saveDialogName);
    // A file that could not be read is not replaced with one click: the save dialog asks first.
    if (fileNameUnread)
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
    fileName = path;
    // Until the write succeeds, what the new name holds is not the catalogue on show.
    fileNameUnread = QFileInfo::exists(path);
    return WriteCatalogue(fileName);
}

bool TForm1::WriteCatalogue(const QString& path) {
    const auto failure = writeFile([&] { zv::saveCatalogueFile(*database, path); });
    if (failure) {
        const QString what = failure->opened ? QStringLiteral("Unable to write database file")
                                             : QStringLiteral("Unable to open database destination file");
        zv::showMessageBox(this, {what + u'\n' + path + u'\n' + failure->reason, QStringLiteral("File Error"),
                                  QMessageBox::Warning, QMessageBox::Ok});
        return false;
    }
    // Only now is the catalogue on disk.
    modified = false;
    fileNameUnread = false;
    return true;
}

bool TForm1::ChangesMayGo() {
    if (!modified)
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
    titleModel->clear();
    database = std::make_unique<zv::ZVDatabase>();
    listIndex = {};
    exiting = true;
    close();
    QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (exiting) {
        event->accept();
        return;
    }
    // An error on the way (shown by runGuarded) keeps the window and its changes, as in Exit.
    bool mayClose = false;
    zv::runGuarded([&] { mayClose = ChangesMayGo(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TForm1::Export1Click() {
    // The kind last exported is offered first; a name typed without extension gets the one of
    // the kind chosen, not a catalogue name.
    const bool wasCsv = isCsvName(saveDialogName);
    SaveDialog1->setNameFilters({kTextFilter, kCsvFilter});
    SaveDialog1->selectNameFilter(wasCsv ? kCsvFilter : kTextFilter);
    SaveDialog1->setDefaultSuffix(wasCsv ? kCsvSuffix : kTextSuffix);
    const QMetaObject::Connection suffix =
        connect(SaveDialog1, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            SaveDialog1->setDefaultSuffix(filter == kCsvFilter ? kCsvSuffix : kTextSuffix);
        });
    SaveDialog1->selectFile(saveDialogName);
    const bool chosen = SaveDialog1->exec() == QDialog::Accepted;
    disconnect(suffix);
    const QString path = chosen ? chosenFile(*SaveDialog1) : QString();
    const bool csv = SaveDialog1->selectedNameFilter() == kCsvFilter || isCsvName(path);
    SaveDialog1->setDefaultSuffix(kCatalogueSuffix);
    if (path.isEmpty())
        return;
    saveDialogName = path;
    if (csv)
        ExportCsvCatalogue(path);
    else
        ExportCatalogue(path);
}

void TForm1::ExportCatalogue(const QString& path) {
    // The export leaves the records where they are: the list and its selection stay.
    reportExportFailure(this, path, writeFile([&] { zv::exportCatalogueFile(*database, path); }));
}

void TForm1::ExportCsvCatalogue(const QString& path) {
    reportExportFailure(this, path,
                        writeFile([&] { zv::exportCatalogueFile(*database, path, zv::ExportFormat::Csv); }));
}
