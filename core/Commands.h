#pragma once

#include "catalogue/TitleMatch.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zv {

class BrowsingState;
class CatalogueDocument;
class Prompts;

// What the commands share: the document, the browsing state, the user's prompts, and what the
// save dialog last held.
class CommandContext : public QObject {
    Q_OBJECT

public:
    // All three must outlive the context.
    CommandContext(CatalogueDocument& document, BrowsingState& browsing, Prompts& prompts);

    CatalogueDocument& document;
    BrowsingState& browsing;
    Prompts& prompts;
    // The file name last chosen in the save dialog, by Save As or by Export.
    QString saveDialogName;
    // Whether the last export was CSV, which the next one offers first.
    bool exportedCsvLast = false;

signals:
    // A catalogue file was read or written whole: the recent files take it.
    void fileUsed(const QString& path);
    // An import ran: Save and Save As are offered from now on.
    void saveOffered();
};

// File > Save: the catalogue to its file, through Save As when it has none or was not read whole.
class SaveCommand {
public:
    explicit SaveCommand(CommandContext& context) : context(context) {}
    // Whether the catalogue is now safely on disk.
    bool run();
    // The save dialog, offering proposed; its overwrite question guards an existing file.
    bool saveAs(const QString& proposed);
    bool write(const QString& path);
    // The save question when there are unsaved changes; false when the user wanted them saved
    // and they were not, or ended the question without an answer.
    bool changesMayGo();

private:
    CommandContext& context;
};

// File > Save As...
class SaveAsCommand {
public:
    SaveAsCommand(CommandContext& context, SaveCommand& save) : context(context), save(save) {}
    bool run();

private:
    CommandContext& context;
    SaveCommand& save;
};

// File > Open: a catalogue file in place of the one on show, after the save question.
class OpenCommand {
public:
    OpenCommand(CommandContext& context, SaveCommand& save);
    void run();
    // Reads the file at path into the window, telling what could not be read.
    void openFile(const QString& path);

private:
    CommandContext& context;
    SaveCommand& save;
};

// File > Open Recent: a catalogue last opened or saved, after the save question.
class OpenRecentCommand {
public:
    OpenRecentCommand(SaveCommand& save, OpenCommand& open) : save(save), open(open) {}
    void run(const QString& path);

private:
    SaveCommand& save;
    OpenCommand& open;
};

// File > Import...: the titles of menu executables and CD images merged into the catalogue.
class ImportCommand {
public:
    explicit ImportCommand(CommandContext& context) : context(context) {}
    void run();
    // Several sources (folders among them) as one import: one question round, one rebuild, and
    // one box at the end for every source that could not be read.
    void importSources(const QStringList& paths);

private:
    CommandContext& context;
};

// The Import dialog's Import Folder: every menu and image in a folder, not in its sub-folders.
class ImportFolderCommand {
public:
    explicit ImportFolderCommand(ImportCommand& import) : import(import) {}
    void run(const QString& folder);

private:
    ImportCommand& import;
};

// File > Export...: the text export or the CSV of the catalogue.
class ExportCommand {
public:
    explicit ExportCommand(CommandContext& context) : context(context) {}
    void run();

private:
    CommandContext& context;
};

// Search > Find title... and Find in description...: the listed titles narrowed to those whose
// name or description holds a text.
class FindCommand {
public:
    FindCommand(CommandContext& context, SearchField field) : context(context), field(field) {}
    void run();
    // The narrowing alone, with the not-found box of the command.
    void search(const QString& text);

private:
    CommandContext& context;
    SearchField field;
};

// Every command of the window, over one context.
struct Commands {
    Commands(CatalogueDocument& document, BrowsingState& browsing, Prompts& prompts);

    CommandContext context;
    SaveCommand save{context};
    SaveAsCommand saveAs{context, save};
    OpenCommand open{context, save};
    OpenRecentCommand openRecent{save, open};
    ImportCommand import{context};
    ImportFolderCommand importFolder{import};
    ExportCommand exportCatalogue{context};
    FindCommand findTitle{context, SearchField::Name};
    FindCommand findInDescription{context, SearchField::Description};
};

} // namespace zv
