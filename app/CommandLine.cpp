#include "CommandLine.h"

#include "widgets/AppInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace zv {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;

// The options the window knows; Qt's own are taken by the application object.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    Options() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        // "-platform offscreen" stays one option of Qt's, not the letters p, l, a...
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("Catalogue of the titles on the Zelvador compilation CDs.\n"
                           "Opens FILE, or else zelvador.zdb of the current folder, or else the "
                           "catalogue last opened or saved."));
        parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The catalogue to open."),
                                     QStringLiteral("[FILE]"));
    }
};

void writeOut(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void writeErr(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

std::optional<int> answerInformationOptions(int argc, char** argv) {
    Options options;
    // Qt's options are unknown here and are left for the application object; only whether
    // help or the version was asked for counts.
    options.parser.parse(argumentList(argc, argv));
    const bool help = options.parser.isSet(options.help) || options.parser.isSet(QStringLiteral("help-all"));
    if (!help && !options.parser.isSet(options.version))
        return std::nullopt;
    if (!help) {
        writeOut(QStringLiteral("zelvador %1\n").arg(QLatin1String(appinfo::kFileVersion)));
        return kExitOk;
    }
    // The usage line names the program as it was started: that needs an application object,
    // one that asks for no display.
    QCoreApplication application(argc, argv);
    writeOut(options.parser.helpText());
    writeOut(QStringLiteral("\nThe options every Qt program takes work as well: -platform NAME, "
                            "-display DISPLAY, -style STYLE, ...\n"));
    return kExitOk;
}

std::optional<StartRequest> readStartRequest(const QStringList& arguments, int& exitStatus) {
    Options options;
    const auto refuse = [&](const QString& message) {
        writeErr(QStringLiteral("zelvador: %1\nTry 'zelvador --help'.\n").arg(message));
        exitStatus = kExitUsage;
        return std::nullopt;
    };
    if (!options.parser.parse(arguments))
        return refuse(options.parser.errorText());
    const QStringList files = options.parser.positionalArguments();
    if (files.size() > 1)
        return refuse(QStringLiteral("one catalogue at a time, not %1").arg(files.size()));
    return StartRequest{files.value(0)};
}

} // namespace zv
