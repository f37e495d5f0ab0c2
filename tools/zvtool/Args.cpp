#include "Args.h"

#include "Cli.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zvtool {

QStringList Args::values(const QString& option) const {
    QStringList found;
    // The multimap keeps equal keys in the order they were added, so --name a --name b gives a, b.
    const auto [first, last] = options.equal_range(option);
    for (auto it = first; it != last; ++it)
        found << it->second;
    return found;
}

Args parseArgs(const QString& command, const QStringList& args, const QStringList& withValue,
               const QStringList& flags) {
    Args parsed;
    const QString seeHelp = u" (see zvtool "_s + command + u" --help)"_s;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || arg == u"-"_s || !arg.startsWith(u'-')) {
            parsed.operands << arg;
            continue;
        }
        if (arg == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        if (arg == u"--help"_s || arg == u"-h"_s) {
            // Parsing goes on, so an unknown option after --help still throws.
            parsed.help = true;
            continue;
        }
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        // A flag written with a value, such as --keep=1, does not match here and ends as an
        // unknown option unless withValue holds it too.
        if (flags.contains(name) && equals < 0) {
            parsed.options.emplace(name, QString());
        } else if (withValue.contains(name)) {
            // --name= gives an empty value. Without '=' the next argument is taken whatever it
            // looks like: in --name --cd the value is --cd, and ++i keeps the loop from reading it
            // again.
            if (equals >= 0)
                parsed.options.emplace(name, arg.mid(equals + 1));
            else if (i + 1 < args.size())
                parsed.options.emplace(name, args[++i]);
            else
                throw Failure{command + u": "_s + name + u" needs a value"_s + seeHelp};
        } else {
            throw Failure{command + u": unknown option '"_s + arg + u"'"_s + seeHelp};
        }
    }
    return parsed;
}

OutputFormat outputFormat(const QString& command, const Args& args, bool tsv) {
    OutputFormat format = OutputFormat::Text;
    for (const QString& value : args.values(u"--format"_s)) {
        if (value.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
            format = OutputFormat::Text;
        else if (value.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
            format = OutputFormat::Json;
        else if (tsv && value.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0)
            format = OutputFormat::Tsv;
        else
            throw Failure{command + u": unknown format '"_s + value +
                          (tsv ? u"' (text, tsv or json)"_s : u"' (text or json)"_s)};
    }
    return format;
}

bool printedHelp(const Args& args, const char* usage) {
    if (args.help)
        std::fputs(usage, stdout);
    return args.help;
}

namespace {

[[noreturn]] void expected(const QString& command, const QString& names) {
    throw Failure{command + u": expected "_s + names + u" (see zvtool "_s + command + u" --help)"_s};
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
