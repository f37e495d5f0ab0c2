// File > Import... and the Import dialog's Import Folder.
#include "CatalogueDocument.h"
#include "Commands.h"
#include "Prompts.h"

#include "menuimport/MenuImport.h"
#include "menuimport/SourceFolder.h"
#include "platform/Utf8Text.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

namespace {

const QString kMenuFile = QStringLiteral("menu95.exe");
// Both at once first, so that images are never hidden; each kind alone beside.
const QStringList kMenuFilters = {QStringLiteral("Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)"),
                                  QStringLiteral("Executable files (*.exe)"),
                                  QStringLiteral("CD images (*.iso *.bin *.cue *.nrg)")};
const QString kMenuSuffix = QStringLiteral("EXE");
const QString kReady = QStringLiteral("Ready.");

// Thrown from the progress callback: the import stops after the entry just read.
struct ImportCancelled {};

} // namespace

void ImportCommand::run() {
    FileRequest request;
    request.kind = FileDialogKind::Import;
    request.filters = kMenuFilters;
    request.selectedFilter = kMenuFilters.first();
    request.defaultSuffix = kMenuSuffix;
    request.proposedName = kMenuFile;
    const std::optional<FileChoice> choice = context.prompts.chooseFile(request);
    if (choice && !choice->files.isEmpty())
        importSources(choice->files);
}

void ImportCommand::importSources(const QStringList& paths) {
    Prompts& prompts = context.prompts;
    const QStringList sources = ExpandSourceFolders(paths);
    const std::unique_ptr<ImportProgressReport> progress = prompts.importProgress(int(sources.size()));
    ImportCallbacks callbacks;
    callbacks.showMessage = [&](const QString& text, const QString& caption) {
        prompts.showMessage({text, caption, Icon::None, {Button::Ok, Button::Cancel}});
    };
    callbacks.askUpdate = [&](const QString& question) { return prompts.askUpdate(question); };
    // "Ready." is drawn with the window's next repaint, the others at once.
    callbacks.showStatus = [&](const QString& status) { prompts.showStatus(status, status != kReady); };
    // With several sources the status names each before it is opened, so that a box about one
    // that cannot be opened does not come up under the name of the one before.
    callbacks.sourceStarted = [&, several = sources.size() > 1](const QString& source) {
        if (several)
            prompts.showStatus(QStringLiteral("Importing resources from %1...")
                                   .arg(codepage::escapeControls(QFileInfo(source).fileName())),
                               true);
        if (progress)
            progress->sourceStarted(source);
    };
    // The document has rebuilt the list by now.
    callbacks.rebuildViews = [this] { emit context.saveOffered(); };
    callbacks.menuEntries = [&](int entries) {
        if (progress)
            progress->menuEntries(entries);
    };
    callbacks.entryHandled = [&](const QString&, EntryAction) {
        if (progress && progress->entryDone())
            throw ImportCancelled{};
    };
    ImportOutcome outcome;
    try {
        outcome = context.document.import(sources, std::move(callbacks));
    } catch (const ImportCancelled&) {
        // As after an import stopped by its limit: what was read stays, sorted and shown, unsaved.
        prompts.showStatus(
            QStringLiteral("Import cancelled: the titles imported so far are kept, not saved."), true);
        return;
    }
    if (sources.size() > 1 && !outcome.unreadable.isEmpty()) {
        QStringList names;
        for (const QString& path : outcome.unreadable)
            names << codepage::escapeControls(QDir::toNativeSeparators(path));
        prompts.showMessage(
            {QStringLiteral("These files could not be read and were not imported:\n") + names.join(u'\n'),
             QStringLiteral("Import"),
             Icon::None,
             {Button::Ok, Button::Cancel}});
    }
}

void ImportFolderCommand::run(const QString& folder) {
    import.importSources({folder});
}

} // namespace zv
