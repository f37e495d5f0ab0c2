#include "Cli.h"
#include "Commands.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Utf8Text.h"
#include "zelvador/Version.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <new>

using namespace Qt::StringLiterals;

namespace zvtool {

// Writes by length, so the bytes need no terminator and may contain NULs. A short write is not
// reported here; it leaves the stream's error flag set, which standardOutputFailure reads later.
void writeOut(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void writeErr(const QString& line) {
    // Messages quote names and paths from files: as on standard output, no control character
    // among them can drive the terminal. A message's own line breaks stay; the readers escape
    // those of the values they quote.
    QStringList lines = line.split(u'\n');
    for (QString& part : lines)
        part = zv::codepage::escapeControls(part);
    const QByteArray utf8 = lines.join(u'\n').toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fputc('\n', stderr);
}

// Flushes first, because buffered output may fail only then; ferror also catches an earlier write
// that failed although this flush succeeds. An empty result means success.
QString standardOutputFailure() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace zvtool

namespace {

constexpr const char* kUsage =
    "usage: zvtool COMMAND [ARGS]\n"
    "       zvtool --help | --version | -V\n"
    "commands:\n"
    "  info CATALOGUE [--format text|json]\n"
    "  list CATALOGUE [--cd N] [--category application|game|various|unknown]...\n"
    "       [--name TEXT] [--description TEXT] [--format text|tsv|json]\n"
    "  export [--format text|csv] CATALOGUE OUTPUT\n"
    "  search CATALOGUE --name TEXT | --description TEXT [--format text|json]\n"
    "  entries MENU|IMAGE|FOLDER... [--format text|json]\n"
    "  import MENU|IMAGE|FOLDER... CATALOGUE [--replace|--keep] [--format text|json]\n"
    "  cds CATALOGUE [--format text|json]\n"
    "  duplicates CATALOGUE [--format text|json]\n"
    "Run 'zvtool COMMAND --help' for a command's own help.\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return zvtool::kExitFailure;
    }
    if (args.first() == u"--help"_s || args.first() == u"-h"_s) {
        std::fputs(kUsage, stdout);
        return zvtool::kExitOk;
    }
    if (args.first() == u"--version"_s || args.first() == u"-V"_s) {
        std::fputs("zvtool " ZV_VERSION "\n", stdout);
        return zvtool::kExitOk;
    }
    // Texts read in a code page the program cannot use would be printed wrong.
    if (const QString& problem = zv::codepage::settingProblem(); !problem.isEmpty()) {
        zvtool::writeErr(u"zvtool: "_s + problem);
        return zvtool::kExitFailure;
    }
    const std::map<QString, int (*)(const QStringList&)> commands = {
        {u"info"_s, zvtool::commandInfo},       {u"list"_s, zvtool::commandList},
        {u"export"_s, zvtool::commandExport},   {u"search"_s, zvtool::commandSearch},
        {u"entries"_s, zvtool::commandEntries}, {u"import"_s, zvtool::commandImport},
        {u"cds"_s, zvtool::commandCds},         {u"duplicates"_s, zvtool::commandDuplicates},
    };
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        zvtool::writeErr(u"zvtool: unknown command '"_s + name + u"'"_s);
        std::fputs(kUsage, stderr);
        return zvtool::kExitFailure;
    }
    try {
        const int status = command->second(args);
        // Output that did not arrive (a full disk behind a redirection) is a failure too.
        const QString outputFailure = zvtool::standardOutputFailure();
        if (!outputFailure.isEmpty()) {
            zvtool::writeErr(u"zvtool: cannot write standard output: "_s + outputFailure);
            return zvtool::kExitFailure;
        }
        return status;
    } catch (const zvtool::Failure& failure) {
        zvtool::writeErr(u"zvtool: "_s + failure.message);
    } catch (const zv::ZVError& error) {
        zvtool::writeErr(u"zvtool: "_s + error.text());
    } catch (const std::bad_alloc&) {
        zvtool::writeErr(QStringLiteral("zvtool: not enough memory"));
    } catch (const std::exception& error) {
        // Anything else unexpected: a message and status 2 rather than an abort.
        zvtool::writeErr(QStringLiteral("zvtool: ") + QString::fromLocal8Bit(error.what()));
    }
    std::fflush(stdout);
    return zvtool::kExitFailure;
}
