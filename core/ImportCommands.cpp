// File > Import... and the Import dialog's Import Folder.
#include "CatalogueDocument.h"
#include "Commands.h"
#include "Prompts.h"

#include "menuimport/MenuImport.h"
#include "menuimport/SourceFolder.h"
#include "platform/Utf8Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace zv {

namespace {

const QString kMenuFile = QStringLiteral("menu95.exe");
// Both at once first, so that images are never hidden; each kind alone beside.
QStringList menuFilters() {
    return {
        QCoreApplication::translate("ImportCommands", "Menus and CD images (*.exe *.iso *.bin *.cue *.nrg)"),
        QCoreApplication::translate("ImportCommands", "Executable files (*.exe)"),
        QCoreApplication::translate("ImportCommands", "CD images (*.iso *.bin *.cue *.nrg)")};
}
const QString kMenuSuffix = QStringLiteral("EXE");
QString ready() {
    return QCoreApplication::translate("ImportCommands", "Ready.");
}

// Thrown from the progress callback: the import stops after the entry just read.
struct ImportCancelled {};

// Where an import is: the source being read, its entries, the status shown, and with several
// sources what each had to say.
struct ImportReading {
    QString source;
    int entries = 0;
    int entriesDone = 0;
    QString status;
    std::vector<std::pair<QString, QStringList>> notes;

    void start(const QString& path);
    QString sourceName() const;
    void note(const QString& text);
    QStringList notesOf(const QString& path) const;
    // "Reading menu95.exe, entry 3 of 12"
    QString askingStatus() const;
};

void ImportReading::start(const QString& path) {
    source = path;
    entries = 0;
    entriesDone = 0;
}

QString ImportReading::sourceName() const {
    return codepage::escapeControls(QFileInfo(source).fileName());
}

void ImportReading::note(const QString& text) {
    if (notes.empty() || notes.back().first != source)
        notes.emplace_back(source, QStringList());
    // One line per message in the list of sources.
    notes.back().second << QString(text).replace(u'\n', u' ');
}

QStringList ImportReading::notesOf(const QString& path) const {
    for (const auto& [noted, texts] : notes)
        if (noted == path)
            return texts;
    return {};
}

QString ImportReading::askingStatus() const {
    QString status = QCoreApplication::translate("ImportCommands", "Reading %1").arg(sourceName());
    if (entries > 0)
        status += QCoreApplication::translate("ImportCommands", ", entry %1 of %2")
                      .arg(std::min(entriesDone + 1, entries))
                      .arg(entries);
    return status;
}

QString sourceLine(const QString& path, const QStringList& notes) {
    QString line = codepage::escapeControls(QDir::toNativeSeparators(path));
    if (!notes.isEmpty())
        line += QStringLiteral(": ") + notes.join(QStringLiteral("; "));
    return line;
}

// The one box after several sources: each that could not be read with its reason, then what the
// others, which were read, had to say.
void tellUnreadable(Prompts& prompts, const ImportOutcome& outcome, const ImportReading& reading) {
    QStringList parts;
    if (!outcome.unreadable.isEmpty()) {
        QStringList lines;
        for (const QString& path : outcome.unreadable)
            lines << sourceLine(path, reading.notesOf(path));
        parts << QCoreApplication::translate("ImportCommands",
                                             "These files could not be read and were not imported:\n") +
                     lines.join(u'\n');
    }
    QStringList noted;
    for (const auto& [path, notes] : reading.notes)
        if (!outcome.unreadable.contains(path))
            noted << sourceLine(path, notes);
    if (!noted.isEmpty())
        parts << QCoreApplication::translate("ImportCommands",
                                             "These files were read, with these messages:\n") +
                     noted.join(u'\n');
    if (!parts.isEmpty())
        prompts.showMessage({parts.join(QStringLiteral("\n\n")),
                             QCoreApplication::translate("ImportCommands", "Import"),
                             Icon::None,
                             {Button::Ok, Button::Cancel}});
}

} // namespace

void ImportCommand::run() {
    FileRequest request;
    request.kind = FileDialogKind::Import;
    request.filters = menuFilters();
    request.selectedFilter = menuFilters().first();
    request.defaultSuffix = kMenuSuffix;
    request.proposedName = kMenuFile;
    const std::optional<FileChoice> choice = context.prompts.chooseFile(request);
    if (choice && !choice->files.isEmpty())
        importSources(choice->files);
}

void ImportCommand::importSources(const QStringList& paths) {
    Prompts& prompts = context.prompts;
    const QStringList sources = ExpandSourceFolders(paths);
    const bool several = sources.size() > 1;
    const std::unique_ptr<ImportProgressReport> progress = prompts.importProgress(int(sources.size()));
    ImportReading reading;
    ImportCallbacks callbacks;
    // With several sources what each has to say waits for the one box at the end.
    callbacks.showMessage = [&, several](const QString& text, const QString& caption) {
        if (several)
            reading.note(text);
        else
            prompts.showMessage({text, caption, Icon::None, {Button::Ok, Button::Cancel}});
    };
    // While the question is up, the status and the progress say which source and entry it is about.
    callbacks.askUpdate = [&](const QString& question) {
        prompts.showStatus(reading.askingStatus(), true);
        if (progress)
            progress->questionAsked();
        const int answer = prompts.askUpdate(question);
        prompts.showStatus(reading.status, true);
        return answer;
    };
    // "Ready." is drawn with the window's next repaint, the others at once.
    callbacks.showStatus = [&](const QString& status) {
        reading.status = status;
        prompts.showStatus(status, status != ready());
    };
    // With several sources the status names each before it is opened, so that a box about one
    // that cannot be opened does not come up under the name of the one before.
    callbacks.sourceStarted = [&, several](const QString& source) {
        reading.start(source);
        if (several) {
            reading.status = QCoreApplication::translate("ImportCommands", "Importing resources from %1...")
                                 .arg(reading.sourceName());
            prompts.showStatus(reading.status, true);
        }
        if (progress)
            progress->sourceStarted(source);
    };
    // The document has rebuilt the list by now.
    callbacks.rebuildViews = [this] { emit context.saveOffered(); };
    callbacks.menuEntries = [&](int entries) {
        reading.entries += entries;
        if (progress)
            progress->menuEntries(entries);
    };
    callbacks.entryHandled = [&](const QString&, EntryAction) {
        ++reading.entriesDone;
        if (progress && progress->entryDone())
            throw ImportCancelled{};
    };
    ImportOutcome outcome;
    try {
        outcome = context.document.import(sources, std::move(callbacks));
    } catch (const ImportCancelled&) {
        // As after an import stopped by its limit: what was read stays, sorted and shown, unsaved.
        prompts.showStatus(
            QCoreApplication::translate("ImportCommands",
                                        "Import cancelled: the titles imported so far are kept, not saved."),
            true);
        return;
    }
    if (several)
        tellUnreadable(prompts, outcome, reading);
}

void ImportFolderCommand::run(const QString& folder) {
    import.importSources({folder});
}

} // namespace zv
