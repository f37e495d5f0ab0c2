#include "Args.h"
#include "Cli.h"
#include "Commands.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/Database.h"
#include "menuimport/EntryName.h"
#include "menuimport/MappedFile.h"
#include "menuimport/MenuData.h"
#include "menuimport/MenuExe.h"
#include "menuimport/MenuImport.h"
#include "platform/Errors.h"

#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#define zvIsTerminal _isatty
#else
#include <unistd.h>
#define zvIsTerminal isatty
#endif

namespace zvtool {

namespace {

constexpr const char* kEntriesUsage =
    "usage: zvtool entries MENU\n"
    "Lists the title entries of a CD menu executable, one per line:\n"
    "name, CD, category code, stored size, zlib|plain, payload size, lines.\n"
    "A '-' stands for what cannot be read; the reason goes to standard error and the status is 2.\n";
constexpr const char* kImportUsage =
    "usage: zvtool import MENU CATALOGUE [--replace|--keep]\n"
    "Imports the titles of a CD menu executable into CATALOGUE (created when missing).\n"
    "  --replace  replace titles the catalogue already holds (Yes to All)\n"
    "  --keep     keep titles the catalogue already holds (No to All)\n"
    "Without either, asks on the terminal for each CD and category already held.\n";

// The reader's messages name the command and the menu file, as every other zvtool message does.
zv::MessageFunction readerMessages(const QString& command, const QString& menu) {
    return [prefix = "zvtool: " + command + ": " + menu + ": "](const QString& text, const QString&) {
        writeErr(prefix + text);
    };
}

// Entry names come from UTF-16 in the file; like every name zvtool prints, they go out as UTF-8.
void writeUtf8Line(const QString& line) {
    writeOut((line + u'\n').toUtf8().toStdString());
}

std::string field(std::uint64_t value) {
    return std::to_string(value);
}

// An import that must not go on; nothing is saved.
struct ImportStopped {
    QString message;
};

int askOnTerminal(const QString& question) {
    for (;;) {
        writeErr(question);
        std::fputs("[yes / yes to all / no / no to all] ", stderr);
        std::fflush(stderr);
        std::string answer;
        if (!std::getline(std::cin, answer))
            throw ImportStopped{QStringLiteral("import: no answer given; nothing saved")};
        const QString text = QString::fromLocal8Bit(answer.c_str()).trimmed().toLower();
        if (text == "yes" || text == "y")
            return zv::kAnswerYes;
        if (text == "yes to all" || text == "a")
            return zv::kAnswerYesToAll;
        if (text == "no" || text == "n")
            return zv::kAnswerNo;
        if (text == "no to all" || text == "none")
            return zv::kAnswerNoToAll;
    }
}

QString actionText(zv::EntryAction action) {
    switch (action) {
    case zv::EntryAction::Imported:
        return QStringLiteral("imported");
    case zv::EntryAction::Replaced:
        return QStringLiteral("replaced");
    case zv::EntryAction::PassedOver:
        break;
    }
    return QStringLiteral("passed over");
}

} // namespace

int commandEntries(const QStringList& argList) {
    const Args args = parseArgs("entries", argList, {});
    if (printedHelp(args, kEntriesUsage))
        return kExitOk;
    expectOperands("entries", args, 1, "MENU");
    const QString& menu = args.operands[0];
    const auto showMessage = readerMessages("entries", menu);
    zv::ReaderMessage failure;
    const auto file = zv::MappedFile::Open(menu, failure);
    if (!file) {
        showMessage(failure.text, failure.caption);
        return kExitFailure;
    }
    zv::MenuReader reader(file->view(), showMessage);
    int status = kExitOk;
    const bool walked = reader.VisitMenuEntries([&](const zv::MenuEntry& entry) {
        const QString name = zv::ShownEntryName(entry.name);
        std::string line;
        try {
            const zv::EntryKey key = zv::DecodeEntryName(entry.name);
            line += std::to_string(key.cdNumber) + '\t' + std::to_string(key.category) + '\t';
        } catch (const zv::EConvertError& error) {
            showMessage(name + ": " + error.text(), {});
            line += "-\t-\t";
            status = kExitFailure;
        }
        const auto stored = reader.Stored(entry);
        const auto payload = reader.MenuPayload(entry);
        if (!stored) {
            showMessage(name + ": its data lies outside the file", {});
            line += "-\t-\t-\t-";
            status = kExitFailure;
        } else if (payload) {
            line += field(payload->storedSize) + '\t' + (payload->compressed ? "zlib" : "plain") + '\t' +
                    field(payload->bytes.size()) + '\t' + field(zv::LinesFromPayload(payload->bytes).count());
        } else {
            line += std::string("-\t") + (stored->compressed ? "zlib" : "plain") + "\t-\t-";
            status = kExitFailure;
        }
        writeUtf8Line(name + u'\t' + QString::fromStdString(line));
    });
    return walked ? status : kExitFailure;
}

int commandImport(const QStringList& argList) {
    const Args args = parseArgs("import", argList, {}, {"--replace", "--keep"});
    if (printedHelp(args, kImportUsage))
        return kExitOk;
    expectOperands("import", args, 2, "MENU CATALOGUE");
    if (args.has("--replace") && args.has("--keep"))
        throw Failure{QStringLiteral("import: --replace and --keep exclude each other")};
    const int fixedAnswer = args.has("--replace") ? zv::kAnswerYesToAll
                            : args.has("--keep")  ? zv::kAnswerNoToAll
                                                  : 0;
    const QString& menu = args.operands[0];
    const QString& cataloguePath = args.operands[1];

    const bool catalogueExists = QFileInfo::exists(cataloguePath);
    zv::ZVDatabase& database = catalogueExists ? loadCatalogue("import", cataloguePath) : runCatalogue();

    const bool terminal = zvIsTerminal(0) != 0;
    int visited = 0;
    zv::ImportCallbacks callbacks;
    callbacks.showMessage = readerMessages("import", menu);
    callbacks.askUpdate = [&](const QString& question) {
        if (fixedAnswer != 0)
            return fixedAnswer;
        if (!terminal)
            throw ImportStopped{
                "import: " + cataloguePath + ": " + question.section(u'\n', 0, 0) +
                " Standard input is no terminal to ask; use --replace or --keep. Nothing saved."};
        return askOnTerminal(question);
    };
    callbacks.entryHandled = [&](const QString& name, zv::EntryAction action) {
        ++visited;
        writeUtf8Line(name + u'\t' + actionText(action));
    };

    zv::MenuImport session(database, callbacks);
    try {
        // A reader failure has been told through showMessage, with the file's name.
        if (!session.run(menu))
            return kExitFailure;
    } catch (const ImportStopped& stopped) {
        throw Failure{stopped.message};
    } catch (const zv::ZVError& error) {
        // A name that does not decode, or more titles than one import may add.
        throw Failure{"import: " + menu + ": " + error.text() + "; nothing saved"};
    }
    if (visited == 0) {
        writeErr("zvtool: import: " + menu + " holds no title data; nothing changed");
        return kExitOk;
    }
    if (!session.changedCatalogue()) {
        writeErr("zvtool: import: nothing imported; " + cataloguePath +
                 (catalogueExists ? " left as it was" : " not created"));
        return kExitOk;
    }
    try {
        zv::saveCatalogueFile(database, cataloguePath);
    } catch (const zv::ZVError& error) {
        throw Failure{"import: cannot save " + cataloguePath + ": " + error.text()};
    }
    return kExitOk;
}

} // namespace zvtool
