// The file commands: Open, Open Recent, Save, Save As and Export, and the save question.
#include "BrowsingState.h"
#include "CatalogueDocument.h"
#include "Commands.h"
#include "Prompts.h"

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/WriterLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace zv {

namespace {

QString catalogueFilter() {
    return QCoreApplication::translate("FileCommands", "Zelvador database files (*.zdb)");
}
QString textFilter() {
    return QCoreApplication::translate("FileCommands", "Text files (*.txt)");
}
QString csvFilter() {
    return QCoreApplication::translate("FileCommands", "CSV files (*.csv)");
}
const QString kCatalogueSuffix = QStringLiteral("zdb");
const QString kTextSuffix = QStringLiteral("txt");
const QString kCsvSuffix = QStringLiteral("csv");
QString fileError() {
    return QCoreApplication::translate("FileCommands", "File Error");
}
const QString kTitle = QStringLiteral("Zelvador Database");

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

// Beyond this many "NAME (N).zdb" taken, the folder alone is proposed.
constexpr int kNumberedNames = 999;

// A name beside path that no file (nor a dangling link) has: "NAME (2).zdb", "NAME (3).zdb"...
// Save As from the question about another program's change must not propose that very file,
// which Enter would then write over.
QString freeNameBeside(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? kCatalogueSuffix : info.suffix();
    const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QDir folder = info.absoluteDir();
    for (int number = 2; number <= kNumberedNames; ++number) {
        QString candidate = folder.filePath(QStringLiteral("%1 (%2).%3").arg(stem).arg(number).arg(suffix));
        const QFileInfo taken(candidate);
        if (!taken.exists() && !taken.isSymLink())
            return candidate;
    }
    return folder.absolutePath() + u'/';
}

QString firstFile(const std::optional<FileChoice>& choice) {
    return choice && !choice->files.isEmpty() ? choice->files.first() : QString();
}

void showReadError(Prompts& prompts, const QString& error, const QString& path) {
    prompts.showMessage({QCoreApplication::translate("FileCommands", "Database Read Error:\n") + error +
                             QCoreApplication::translate("FileCommands", "\nDatabase: ") + path,
                         fileError(),
                         Icon::Information,
                         {Button::Ok}});
}

void warn(Prompts& prompts, const QString& text) {
    prompts.showMessage({text, fileError(), Icon::Warning, {Button::Ok}});
}

// "FILE was changed by another program...": Save As..., Replace or Cancel, Cancel as well for Esc
// and the close box.
Button askReplaceChangedFile(Prompts& prompts, const QString& path) {
    Message question{
        QDir::toNativeSeparators(path) +
            QCoreApplication::translate("FileCommands",
                                        " was changed by another program since it was opened. Replace it "
                                        "with the catalogue shown here?"),
        kTitle,
        Icon::Warning,
        {Button::Save, Button::Yes, Button::Cancel}};
    question.buttonTexts = {{Button::Save, QCoreApplication::translate("FileCommands", "Save As...")},
                            {Button::Yes, QCoreApplication::translate("FileCommands", "Replace")}};
    question.defaultButton = Button::Cancel;
    question.escapeButton = Button::Cancel;
    return prompts.showMessage(question);
}

// "FILE is being saved by another program": Retry or Cancel, Cancel as well for Esc and the close
// box.
bool askRetryBusyFile(Prompts& prompts, const QString& path) {
    Message question{QDir::toNativeSeparators(path) +
                         QCoreApplication::translate("FileCommands",
                                                     " is being saved by another program.\nRetry once it has "
                                                     "finished; Cancel keeps the changes here unsaved."),
                     kTitle,
                     Icon::Warning,
                     {Button::Retry, Button::Cancel}};
    question.defaultButton = Button::Retry;
    question.escapeButton = Button::Cancel;
    return prompts.showMessage(question) == Button::Retry;
}

void showSaveFailure(Prompts& prompts, const QString& path, const WriteFailure& failure) {
    const QString what =
        failure.opened
            ? QCoreApplication::translate("FileCommands", "Unable to write database file")
            : QCoreApplication::translate("FileCommands", "Unable to open database destination file");
    warn(prompts, what + u'\n' + path + u'\n' + failure.reason);
}

// The writer's lock of path for one save, asked for again while the user chooses Retry; none
// when the user cancels or it cannot be taken (told). The window keeps painting while it waits.
std::optional<WriterLock> lockForSave(Prompts& prompts, const CatalogueDocument& document,
                                      const QString& path) {
    for (;;) {
        try {
            std::optional<WriterLock> lock;
            prompts.whileBusy(
                [&] { lock.emplace(document.lockForSave(path, [&] { prompts.whileWaiting(); })); });
            return lock;
        } catch (const WriterLockBusy&) {
            if (!askRetryBusyFile(prompts, path))
                return std::nullopt;
        } catch (const ZVError& error) {
            showSaveFailure(prompts, path, {false, error.text()});
            return std::nullopt;
        }
    }
}

} // namespace

bool SaveCommand::run() {
    const QString fileName = context.document.fileName();
    if (fileName.isEmpty())
        return saveAs(withCommandSuffix(context.saveDialogName, kCatalogueSuffix));
    // A file that could not be read is not replaced with one click: the save dialog asks first.
    if (!context.document.cameWholeFromFile())
        return saveAs(fileName);
    return write(fileName);
}

bool SaveCommand::saveAs(const QString& proposed) {
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filters = {catalogueFilter()};
    request.selectedFilter = catalogueFilter();
    request.defaultSuffix = kCatalogueSuffix;
    request.proposedName = proposed;
    const QString path = firstFile(context.prompts.chooseFile(request));
    if (path.isEmpty())
        return false;
    context.saveDialogName = path;
    return write(path);
}

bool SaveCommand::write(const QString& path) {
    CatalogueDocument& document = context.document;
    Prompts& prompts = context.prompts;
    // The file another program's change made, once the user chose to replace it.
    std::optional<FileIdentity> replaceAgreed;
    bool refusedMeanwhile = false;
    for (;;) {
        // Held from the check below to the end of the commit: no other writer comes between.
        std::optional<WriterLock> lock = lockForSave(prompts, document, path);
        if (!lock)
            return false;
        // Another program's change to the file would be lost under this write.
        const bool changed =
            refusedMeanwhile || (document.isDocumentFile(path) && document.fileChangedOnDisk());
        if (changed && FileIdentityOf(path) != replaceAgreed) {
            const Button answer = askReplaceChangedFile(prompts, path);
            if (answer == Button::Save) {
                lock.reset();
                return saveAs(freeNameBeside(path));
            }
            if (answer != Button::Yes)
                return false;
            replaceAgreed = FileIdentityOf(path);
        }
        std::optional<WriteFailure> failure;
        prompts.whileBusy([&] { failure = document.save(path, &*lock); });
        // Changed between the check and the commit: asked again, about the file there now.
        if (failure && failure->changedMeanwhile) {
            refusedMeanwhile = true;
            continue;
        }
        if (failure) {
            showSaveFailure(prompts, path, *failure);
            return false;
        }
        emit context.fileUsed(path);
        return true;
    }
}

bool SaveCommand::changesMayGo() {
    if (!context.document.isModified())
        return true;
    const SaveAnswer answer = context.prompts.askSave(
        QCoreApplication::translate("FileCommands", "Database has changed, do you want to save ?"));
    if (answer == SaveAnswer::Yes)
        return run();
    // Only No gives the changes up; a question ended any other way decided nothing.
    return answer == SaveAnswer::No;
}

bool SaveAsCommand::run() {
    return save.saveAs(withCommandSuffix(context.saveDialogName, kCatalogueSuffix));
}

void OpenCommand::run() {
    FileRequest request;
    request.kind = FileDialogKind::Open;
    request.filters = {catalogueFilter()};
    request.selectedFilter = catalogueFilter();
    request.defaultSuffix = kCatalogueSuffix;
    request.proposedName = context.document.fileName();
    const QString path = firstFile(context.prompts.chooseFile(request));
    if (path.isEmpty() || !save.changesMayGo())
        return;
    // Whatever was unsaved has been saved or given up by now.
    openFile(path);
}

OpenCommand::OpenCommand(CommandContext& context, SaveCommand& save) : context(context), save(save) {
    // The rest of a catalogue opened at start from its first screen failed after it was shown.
    QObject::connect(&context.document, &CatalogueDocument::readFailedLate, &context,
                     [this](const QString& error) {
                         showReadError(this->context.prompts, error, this->context.document.fileName());
                     });
}

void OpenCommand::openFile(const QString& path) {
    OpenResult result;
    context.prompts.whileBusy([&] { result = context.document.open(path); });
    if (result.kind == OpenResult::Read)
        emit context.fileUsed(path);
    // The boxes come up over the list of what could be read.
    Prompts& prompts = context.prompts;
    switch (result.kind) {
    case OpenResult::Read:
        break;
    case OpenResult::ReadError:
        showReadError(prompts, result.error, path);
        break;
    case OpenResult::NotOpened:
        warn(prompts, QCoreApplication::translate("FileCommands", "Unable to open database file\n") + path);
        break;
    case OpenResult::NotRegular:
        warn(prompts, path + QCoreApplication::translate("FileCommands", " is not a regular file"));
        break;
    }
}

void OpenRecentCommand::run(const QString& path) {
    if (!save.changesMayGo())
        return;
    open.openFile(QDir::toNativeSeparators(path));
}

void ExportCommand::run() {
    // The kind last exported is offered first; a name typed without extension gets the one of
    // the kind chosen, not a catalogue name.
    const bool wasCsv = context.exportedCsvLast;
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filters = {textFilter(), csvFilter()};
    request.selectedFilter = wasCsv ? csvFilter() : textFilter();
    request.defaultSuffix = wasCsv ? kCsvSuffix : kTextSuffix;
    request.filterSuffixes = {{textFilter(), kTextSuffix}, {csvFilter(), kCsvSuffix}};
    request.proposedName = withCommandSuffix(context.saveDialogName, wasCsv ? kCsvSuffix : kTextSuffix);
    // The catalogue's own file, under any name, is refused while the dialog is still open.
    request.acceptCheck = [this](const QString& path) { return context.document.exportRefusal(path); };
    const std::optional<FileChoice> choice = context.prompts.chooseFile(request);
    const QString path = firstFile(choice);
    if (path.isEmpty())
        return;
    const bool csv = choice->filter == csvFilter() || isCsvName(path);
    context.saveDialogName = path;
    context.exportedCsvLast = csv;
    // The export leaves the records where they are: the list and its selection stay.
    std::optional<WriteFailure> failure;
    context.prompts.whileBusy(
        [&] { failure = context.document.exportTo(path, csv ? ExportFormat::Csv : ExportFormat::Text); });
    if (!failure)
        return;
    const QString what = failure->opened
                             ? QCoreApplication::translate("FileCommands", "Unable to write export file")
                             : QCoreApplication::translate("FileCommands", "Unable to open export file");
    warn(context.prompts, what + u'\n' + path + u'\n' + failure->reason);
}

} // namespace zv
