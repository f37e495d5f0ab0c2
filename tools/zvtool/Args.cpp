#include "Args.h"

#include "Cli.h"

#include <cstdio>

namespace zvtool {

QStringList Args::values(const QString& option) const {
    QStringList found;
    const auto [first, last] = options.equal_range(option);
    for (auto it = first; it != last; ++it)
        found << it->second;
    return found;
}

Args parseArgs(const QString& command, const QStringList& args, const QStringList& withValue,
               const QStringList& flags) {
    Args parsed;
    const QString seeHelp = " (see zvtool " + command + " --help)";
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.startsWith('-')) {
            parsed.operands << arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        const qsizetype equals = arg.indexOf('=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (flags.contains(name) && equals < 0) {
            parsed.options.emplace(name, QString());
        } else if (withValue.contains(name)) {
            if (equals >= 0)
                parsed.options.emplace(name, arg.mid(equals + 1));
            else if (i + 1 < args.size())
                parsed.options.emplace(name, args[++i]);
            else
                throw Failure{command + ": " + name + " needs a value" + seeHelp};
        } else {
            throw Failure{command + ": unknown option '" + arg + "'" + seeHelp};
        }
    }
    return parsed;
}

bool printedHelp(const Args& args, const char* usage) {
    if (args.help)
        std::fputs(usage, stdout);
    return args.help;
}

namespace {

[[noreturn]] void expected(const QString& command, const QString& names) {
    throw Failure{command + ": expected " + names + " (see zvtool " + command + " --help)"};
}

} // namespace

void expectOperands(const QString& command, const Args& args, qsizetype count, const QString& names) {
    if (args.operands.size() != count)
        expected(command, names);
}

void expectOperandsFrom(const QString& command, const Args& args, qsizetype count, const QString& names) {
    if (args.operands.size() < count)
        expected(command, names);
}

} // namespace zvtool
