#include "Cli.h"
#include "Commands.h"

#include "catalogue/CatalogueStore.h"
#include "catalogue/Database.h"
#include "menuimport/EntryName.h"
#include "menuimport/MappedFile.h"
#include "menuimport/MenuData.h"
#include "menuimport/MenuExe.h"
#include "menuimport/MenuImport.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QFile>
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
    "name, CD, category code, stored size, zlib|plain, payload size, lines.\n";
constexpr const char* kImportUsage =
    "usage: zvtool import MENU CATALOGUE [--replace|--keep]\n"
    "Imports the titles of a CD menu executable into CATALOGUE (created when missing).\n"
    "  --replace  replace titles the catalogue already holds (Yes to All)\n"
    "  --keep     keep titles the catalogue already holds (No to All)\n"
    "Without either, asks on the terminal for each CD and category already held.\n";

bool wantsHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

void readerMessage(const QString& text, const QString&) {
    writeErr("zvtool: " + text);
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

void loadCatalogue(zv::ZVDatabase& database, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{"import: cannot open " + path + ": " + file.errorString()};
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        throw Failure{"import: " + path + ": " + error.text()};
    }
}

} // namespace

int commandEntries(const QStringList& args) {
    if (wantsHelp(args)) {
        std::fputs(kEntriesUsage, stdout);
        return kExitOk;
    }
    if (args.size() != 1)
        throw Failure{QStringLiteral("entries: expected MENU (see zvtool entries --help)")};
    zv::ReaderMessage failure;
    const auto file = zv::MappedFile::Open(args.first(), failure);
    if (!file)
        throw Failure{failure.text + ": " + args.first()};
    zv::MenuReader reader(file->view(), readerMessage);
    int status = kExitOk;
    const bool walked = reader.VisitMenuEntries([&](const zv::MenuEntry& entry) {
        std::string line = entry.name + '\t';
        try {
            const zv::EntryKey key = zv::DecodeEntryName(entry.name);
            line += std::to_string(key.cdNumber) + '\t' + std::to_string(key.category) + '\t';
        } catch (const zv::EConvertError& error) {
            writeErr("zvtool: " + zv::codepage::decode(entry.name) + ": " + error.text());
            line += "-\t-\t";
            status = kExitFailure;
        }
        const auto payload = reader.MenuPayload(entry);
        if (payload) {
            line += field(payload->storedSize) + '\t' + (payload->compressed ? "zlib" : "plain") + '\t' +
                    field(payload->bytes.size()) + '\t' + field(zv::LinesFromPayload(payload->bytes).size());
        } else {
            line += "-\tzlib\t-\t-";
            status = kExitFailure;
        }
        writeOut(line + '\n');
    });
    return walked ? status : kExitFailure;
}

int commandImport(const QStringList& args) {
    if (wantsHelp(args)) {
        std::fputs(kImportUsage, stdout);
        return kExitOk;
    }
    QStringList paths;
    int fixedAnswer = 0;
    for (const QString& arg : args) {
        if (arg == "--replace" || arg == "--keep") {
            const int answer = arg == "--replace" ? zv::kAnswerYesToAll : zv::kAnswerNoToAll;
            if (fixedAnswer != 0 && fixedAnswer != answer)
                throw Failure{QStringLiteral("import: --replace and --keep exclude each other")};
            fixedAnswer = answer;
        } else if (arg.startsWith("--")) {
            throw Failure{"import: unknown option " + arg + " (see zvtool import --help)"};
        } else {
            paths.append(arg);
        }
    }
    if (paths.size() != 2)
        throw Failure{QStringLiteral("import: expected MENU CATALOGUE (see zvtool import --help)")};
    const QString& menu = paths[0];
    const QString& cataloguePath = paths[1];

    zv::ZVDatabase database;
    const bool catalogueExists = QFileInfo::exists(cataloguePath);
    if (catalogueExists)
        loadCatalogue(database, cataloguePath);

    const bool terminal = zvIsTerminal(0) != 0;
    int visited = 0;
    zv::ImportCallbacks callbacks;
    callbacks.showMessage = readerMessage;
    callbacks.askUpdate = [&](const QString& question) {
        if (fixedAnswer != 0)
            return fixedAnswer;
        if (!terminal)
            throw ImportStopped{
                "import: " + question.section(u'\n', 0, 0) +
                " Standard input is no terminal to ask; use --replace or --keep. Nothing saved."};
        return askOnTerminal(question);
    };
    callbacks.entryHandled = [&](const QString& name, zv::EntryAction action) {
        ++visited;
        writeOut(zv::codepage::encode(name + u'\t' + actionText(action) + u'\n'));
    };

    zv::MenuImport session(database, callbacks);
    try {
        if (!session.run(menu))
            throw Failure{"import: " + menu + ": nothing imported"};
    } catch (const ImportStopped& stopped) {
        throw Failure{stopped.message};
    } catch (const zv::EConvertError& error) {
        throw Failure{"import: " + error.text() + "; nothing saved"};
    }
    if (visited == 0) {
        writeErr("zvtool: import: " + menu + " holds no title data; nothing changed");
        return kExitOk;
    }
    if (!session.changedCatalogue() && catalogueExists) {
        writeErr("zvtool: import: every entry was passed over; " + cataloguePath + " left as it was");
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
