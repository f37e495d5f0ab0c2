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

// The options the GUI application object takes for itself, with whether each takes a value.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"geometry", true},      {"qwindowicon", true},
    {"icon", true},          {"qwindowtitle", true},
    {"title", true},         {"session", true},
    {"display", true},       {"style", true},
    {"stylesheet", true},    {"name", true},
    {"visual", true},        {"reverse", false},
    {"widgetcount", false},  {"testability", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},
};

// Qt's option named by argument ("-style", "--style", "-style=fusion"), if it is one.
const QtOption* qtOption(const QString& argument, bool& valueAttached) {
    if (!argument.startsWith(u'-'))
        return nullptr;
    QStringView name = QStringView(argument).mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    valueAttached = equals >= 0;
    if (valueAttached)
        name = name.left(equals);
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// The command line without Qt's own options and their values, which the application object
// takes when it is made, after this.
QStringList withoutQtOptions(const QStringList& arguments) {
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--")) {
            ours << arguments.mid(i);
            break;
        }
        bool valueAttached = false;
        const QtOption* option = i > 0 ? qtOption(argument, valueAttached) : nullptr;
        if (!option) {
            ours << argument;
            continue;
        }
        if (option->takesValue && !valueAttached)
            ++i;
    }
    return ours;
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

std::optional<StartRequest> readStartRequest(int argc, char** argv, int& exitStatus) {
    Options options;
    const QStringList arguments = withoutQtOptions(argumentList(argc, argv));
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
