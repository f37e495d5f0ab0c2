#include "Args.h"
#include "Cli.h"
#include "Commands.h"
#include "JsonOut.h"
#include "TitleFields.h"

#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "menuimport/EntryName.h"
#include "menuimport/MenuData.h"
#include "menuimport/MenuExe.h"
#include "menuimport/MenuImport.h"
#include "menuimport/MenuSource.h"
#include "menuimport/SourceFolder.h"
#include "menuimport/TextBudget.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/System.h"
#include "platform/Utf8Text.h"
#include "platform/WriterLock.h"

#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace zvtool {

namespace {

constexpr const char* kEntriesUsage =
    "usage: zvtool entries MENU|IMAGE|FOLDER... [--format text|json]\n"
    "Lists the title entries of CD menu executables or CD images (ISO 9660, BIN/CUE, NRG, or a\n"
    "drive such as /dev/cdrom), one per line:\n"
    "name, CD, category code, stored size, zlib|plain, payload size, lines.\n"
    "A '-' stands for what cannot be read; the reason goes to standard error and the status is 2.\n"
    "With several sources a line '# SOURCE' comes before each; an image whose root holds\n"
    "several menus gives '# IMAGE: NAME.EXE' before each menu's entries.\n"
    "A folder stands for every menu executable and CD image in it (not in its sub-folders),\n"
    "in name order.\n"
    "  --format json  one JSON array of the entries, each with its source and menu; null for\n"
    "                 what cannot be read\n";
constexpr const char* kImportUsage =
    "usage: zvtool import MENU|IMAGE|FOLDER... CATALOGUE [--replace|--keep] [--format text|json]\n"
    "Imports the titles of CD menu executables or CD images into CATALOGUE (created when\n"
    "missing), as one import in the order given, saved once at the end. A folder stands for\n"
    "every menu executable and CD image in it (not in its sub-folders), in name order.\n"
    "  --replace  replace titles the catalogue already holds (Yes to All)\n"
    "  --keep     keep titles the catalogue already holds (No to All)\n"
    "  --format json  the report as one JSON array: source, menu, name, action per entry\n"
    "Without either, asks on the terminal for each CD and category already held.\n"
    "Exit status:\n"
    "  0  every source was read (and the catalogue saved when anything changed)\n"
    "  2  nothing was saved: bad usage, the import stopped, no source could be read,\n"
    "     or the report could not be written\n"
    "  3  some sources could not be read (each named on standard error); the others were\n"
    "     imported and saved\n";

// The reader's messages name the command and the menu file, as every other zvtool message does.
zv::MessageFunction readerMessages(const QString& command, const QString& menu) {
    return [prefix = u"zvtool: "_s + command + u": "_s + zv::codepage::escapeControls(menu) +
                     u": "_s](const QString& text, const QString&) { writeErr(prefix + text); };
}

std::string field(std::uint64_t value) {
    return std::to_string(value);
}

// An import that must not go on; nothing is saved.
struct ImportStopped {
    // Becomes the message of a Failure unchanged, so it must carry the "import: " prefix itself.
    QString message;
};

int askOnTerminal(const QString& question) {
    // Asks again until an answer is understood. Question and prompt go to standard error, so that
    // standard output holds nothing but the report.
    for (;;) {
        writeErr(question);
        std::fputs("[yes / yes to all / no / no to all] ", stderr);
        std::fflush(stderr);
        std::string answer;
        // End of input must leave the loop, or it would ask forever. The exception passes out
        // through the running import to commandImport.
        if (!std::getline(std::cin, answer))
            throw ImportStopped{QStringLiteral("import: no answer given; nothing saved")};
        // Trimming and lower case make " Yes " count as yes.
        const QString text = QString::fromLocal8Bit(answer.c_str()).trimmed().toLower();
        if (text == u"yes"_s || text == u"y"_s)
            return zv::kAnswerYes;
        if (text == u"yes to all"_s || text == u"a"_s)
            return zv::kAnswerYesToAll;
        if (text == u"no"_s || text == u"n"_s)
            return zv::kAnswerNo;
        // The short forms are y, a, n and none; any other text, an empty line included, falls
        // through to the next round.
        if (text == u"no to all"_s || text == u"none"_s)
            return zv::kAnswerNoToAll;
    }
}

std::string_view actionText(zv::EntryAction action) {
    switch (action) {
    case zv::EntryAction::Imported:
        return "imported";
    case zv::EntryAction::Replaced:
        return "replaced";
    case zv::EntryAction::PassedOver:
        break;
    }
    return "passed over";
}

// The writer's lock of the catalogue; a Failure when another program keeps it.
zv::WriterLock lockCatalogue(const QString& path) {
    try {
        return zv::WriterLock::Take(path);
    } catch (const zv::WriterLockBusy&) {
        throw Failure{u"import: "_s + path + u" is being saved by another program; nothing saved"_s};
    } catch (const zv::ZVError& error) {
        throw Failure{u"import: cannot lock "_s + path + u": "_s + error.text() + u"; nothing saved"_s};
    }
}

} // namespace

// What entries tells of one entry of a menu; none for what cannot be read.
struct EntryRow {
    QString name;
    std::optional<zv::EntryKey> key;
    std::optional<std::uint32_t> storedSize;
    std::optional<bool> compressed;
    std::optional<std::uint64_t> payloadSize;
    std::optional<std::uint64_t> lines;
};

// The entries of one menu executable in memory, each handed to row; throws ReaderError when it
// has no ".rsrc" section, and ZVError, as the import does, when its payloads pass what the source
// may hand out (text).
void listEntries(zv::ByteView menu, const zv::MessageFunction& showMessage, int& status, zv::TextBudget& text,
                 const std::function<void(const EntryRow&)>& row) {
    zv::MenuReader reader(menu, showMessage);
    reader.VisitMenuEntries([&](const zv::MenuEntry& entry) {
        EntryRow shown;
        shown.name = zv::ShownEntryName(entry.name);
        try {
            shown.key = zv::DecodeEntryName(entry.name);
        } catch (const zv::EConvertError& error) {
            showMessage(shown.name + u": "_s + error.text(), {});
            status = kExitFailure;
        }
        const auto stored = reader.Stored(entry);
        const auto payload = reader.MenuPayload(entry);
        if (payload)
            text.take(payload->bytes.size(), entry.name);
        if (!stored) {
            showMessage(shown.name + u": its data lies outside the file"_s, {});
            status = kExitFailure;
        } else if (payload) {
            shown.storedSize = payload->storedSize;
            shown.compressed = payload->compressed;
            shown.payloadSize = payload->bytes.size();
            shown.lines = zv::LinesFromPayload(payload->bytes).count();
        } else {
            shown.compressed = stored->compressed;
            status = kExitFailure;
        }
        row(shown);
    });
}

std::string_view compressionWord(bool compressed) {
    return compressed ? "zlib" : "plain";
}

// The row as a line: a '-' for each field that cannot be read.
void writeEntryLine(const EntryRow& row) {
    const auto known = [](const auto& value) { return value ? field(*value) : std::string("-"); };
    ShownLine line;
    line.text(row.name).ours("\t");
    line.ours(row.key ? std::to_string(row.key->cdNumber) + '\t' + std::to_string(row.key->category)
                      : std::string("-\t-"));
    line.ours("\t").ours(known(row.storedSize)).ours("\t");
    line.ours(row.compressed ? compressionWord(*row.compressed) : "-").ours("\t");
    line.ours(known(row.payloadSize)).ours("\t").ours(known(row.lines)).write();
}

// The row as a JSON object, with where it comes from; null for each field that cannot be read.
void writeEntryJson(JsonOut& json, const QString& source, const QString& menu, const EntryRow& row) {
    const auto known = [&](const auto& value) -> JsonOut& {
        return value ? json.number(std::int64_t(*value)) : json.null();
    };
    json.beginObject().key("source").text(source).key("menu").textOrNull(menu).key("name").text(row.name);
    json.key("cd");
    known(row.key ? std::optional<std::int32_t>(row.key->cdNumber) : std::nullopt);
    json.key("category");
    known(row.key ? std::optional<std::uint8_t>(row.key->category) : std::nullopt);
    json.key("category_name");
    if (row.key)
        json.ours(categoryWord(row.key->category));
    else
        json.null();
    json.key("stored_size");
    known(row.storedSize);
    json.key("compression");
    if (row.compressed)
        json.ours(compressionWord(*row.compressed));
    else
        json.null();
    json.key("payload_size");
    known(row.payloadSize);
    json.key("lines");
    known(row.lines).endObject();
}

int commandEntries(const QStringList& argList) {
    const Args args = parseArgs(u"entries"_s, argList, {u"--format"_s});
    if (printedHelp(args, kEntriesUsage))
        return kExitOk;
    expectOperandsFrom(u"entries"_s, args, 1, u"MENU|IMAGE|FOLDER..."_s);
    const bool json = outputFormat(u"entries"_s, args) == OutputFormat::Json;
    int status = kExitOk;
    const QStringList sources = zv::ExpandSourceFolders(args.operands);
    JsonOut document;
    if (json)
        document.beginArray();
    for (const QString& source : sources) {
        if (sources.size() > 1 && !json)
            ShownLine().ours("# ").text(source).write();
        const auto showMessage = readerMessages(u"entries"_s, source);
        const auto tell = [&](const zv::ReaderError& failure) {
            showMessage(failure.text(), failure.caption());
            status = kExitFailure;
        };
        zv::TextBudget text;
        try {
            zv::VisitSourceMenus(
                source,
                [&](const zv::SourceMenu& menu) {
                    if (menu.oneOfSeveral && !json)
                        ShownLine().ours("# IMAGE: ").text(menu.nameInImage).write();
                    const QString menuName = menu.oneOfSeveral ? menu.nameInImage : QString();
                    // A menu of an image without resources leaves the image's other menus to list.
                    try {
                        listEntries(menu.bytes, showMessage, status, text, [&](const EntryRow& row) {
                            if (json)
                                writeEntryJson(document, source, menuName, row);
                            else
                                writeEntryLine(row);
                        });
                    } catch (const zv::ReaderError& failure) {
                        tell(failure);
                    }
                },
                showMessage);
        } catch (const zv::ReaderError& failure) {
            tell(failure);
        } catch (const zv::ZVError& stopped) {
            // More title text than one source may hand out: the listing of this source ends.
            showMessage(stopped.text(), {});
            status = kExitFailure;
        }
    }
    if (json)
        document.endArray().finish();
    return status;
}

int commandImport(const QStringList& argList) {
    const Args args = parseArgs(u"import"_s, argList, {u"--format"_s}, {u"--replace"_s, u"--keep"_s});
    if (printedHelp(args, kImportUsage))
        return kExitOk;
    expectOperandsFrom(u"import"_s, args, 2, u"MENU|IMAGE|FOLDER... CATALOGUE"_s);
    const bool json = outputFormat(u"import"_s, args) == OutputFormat::Json;
    if (args.has(u"--replace"_s) && args.has(u"--keep"_s))
        throw Failure{QStringLiteral("import: --replace and --keep exclude each other")};
    const int fixedAnswer = args.has(u"--replace"_s) ? zv::kAnswerYesToAll
                            : args.has(u"--keep"_s)  ? zv::kAnswerNoToAll
                                                     : 0;
    // The catalogue is saved where it was read from: a stream cannot be.
    if (isStandardInput(args.operands.last()))
        throw Failure{QStringLiteral("import: CATALOGUE cannot be standard input, as it is saved; "
                                     "name a file (./- for a file named -)")};
    const QStringList sources = zv::ExpandSourceFolders(args.operands.mid(0, args.operands.size() - 1));
    const QString& cataloguePath = args.operands.last();
    const bool several = sources.size() > 1;

    // One writer at a time, from the read the save is based on to its commit.
    const zv::WriterLock lock = lockCatalogue(cataloguePath);
    const bool catalogueExists = QFileInfo::exists(cataloguePath);
    if (!catalogueExists)
        warnOfLeftBackup(u"import"_s, cataloguePath);
    std::optional<zv::FileIdentity> readIdentity;
    zv::ZVDatabase& database =
        catalogueExists ? loadCatalogue(u"import"_s, cataloguePath, &readIdentity) : runCatalogue();

    const bool terminal = zv::sys::isTerminal(zv::sys::kStandardInput);
    int visited = 0;
    QString current;
    QString currentMenu;
    JsonOut report;
    if (json)
        report.beginArray();
    zv::ImportCallbacks callbacks;
    callbacks.sourceStarted = [&](const QString& source) {
        current = source;
        currentMenu.clear();
        if (several && !json)
            ShownLine().ours("# ").text(source).write();
    };
    callbacks.menuStarted = [&](const QString& menuName) {
        currentMenu = menuName;
        if (!json)
            ShownLine().ours("# IMAGE: ").text(menuName).write();
    };
    callbacks.showMessage = [&](const QString& text, const QString& caption) {
        readerMessages(u"import"_s, current)(text, caption);
    };
    callbacks.askUpdate = [&](const QString& question) {
        if (fixedAnswer != 0)
            return fixedAnswer;
        if (!terminal)
            throw ImportStopped{
                u"import: "_s + cataloguePath + u": "_s + question.section(u'\n', 0, 0) +
                u" Standard input is no terminal to ask; use --replace or --keep. Nothing saved."_s};
        return askOnTerminal(question);
    };
    callbacks.entryHandled = [&](const QString& name, zv::EntryAction action) {
        ++visited;
        if (!json) {
            ShownLine().text(name).ours("\t").ours(actionText(action)).write();
            return;
        }
        report.beginObject().key("source").text(current).key("menu").textOrNull(currentMenu);
        report.key("name").text(name).key("action").ours(actionText(action)).endObject();
    };

    zv::MenuImport session(database, callbacks);
    zv::ImportOutcome outcome;
    try {
        // Each unreadable source has been told through showMessage, with its name.
        outcome = session.run(sources);
    } catch (const ImportStopped& stopped) {
        throw Failure{stopped.message};
    } catch (const zv::ZVError& error) {
        // A name that does not decode, or more titles than one import may add.
        throw Failure{u"import: "_s + zv::codepage::escapeControls(current) + u": "_s + error.text() +
                      u"; nothing saved"_s};
    }
    if (json)
        report.endArray().finish();
    if (outcome.read == 0) {
        if (several)
            writeErr(QStringLiteral("zvtool: import: no source could be read; nothing saved"));
        return kExitFailure;
    }
    const int status = outcome.unreadable.isEmpty() ? kExitOk : kExitPartly;
    if (!outcome.unreadable.isEmpty())
        writeErr(u"zvtool: import: could not be read: "_s +
                 zv::codepage::escapeControls(outcome.unreadable.join(u", "_s)));
    if (visited == 0) {
        writeErr(u"zvtool: import: "_s +
                 (several ? QStringLiteral("the sources hold")
                          : zv::codepage::escapeControls(sources[0]) + u" holds"_s) +
                 u" no title data; nothing changed"_s);
        return status;
    }
    if (!session.changedCatalogue()) {
        writeErr(u"zvtool: import: nothing imported; "_s + cataloguePath +
                 (catalogueExists ? u" left as it was"_s : u" not created"_s));
        return status;
    }
    // The report first: a script that cannot read it must not find the catalogue changed.
    const QString outputFailure = standardOutputFailure();
    if (!outputFailure.isEmpty())
        throw Failure{u"import: cannot write standard output: "_s + outputFailure + u"; nothing saved"_s};
    // Another program's change while the import ran would be lost under the save; the save
    // looks again right before it commits.
    const Failure changed{u"import: "_s + cataloguePath +
                          u" was changed by another program while importing; nothing saved"_s};
    if (zv::FileIdentityOf(cataloguePath) != readIdentity)
        throw changed;
    try {
        zv::saveCatalogueFile(database, cataloguePath, &lock);
    } catch (const zv::DestinationChanged&) {
        throw changed;
    } catch (const zv::ZVError& error) {
        throw Failure{u"import: cannot save "_s + cataloguePath + u": "_s + error.text()};
    }
    return status;
}

} // namespace zvtool
