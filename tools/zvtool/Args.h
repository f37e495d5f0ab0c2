#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace zvtool {

// The arguments of one command, split into operands and options.
struct Args {
    QStringList operands;
    // Each option given, in order, with its value ("" for a flag).
    std::multimap<QString, QString> options;
    bool help = false;

    bool has(const QString& option) const { return options.count(option) > 0; }
    QStringList values(const QString& option) const;
};

// Splits args by the options the command knows: withValue take the next argument (or
// "--opt=value"), flags take none. "--help"/"-h" set help; "-" is an operand; after "--" all are.
// Throws Failure naming the command for an unknown option or a missing value.
Args parseArgs(const QString& command, const QStringList& args, const QStringList& withValue,
               const QStringList& flags = {});

// What a command writes on standard output: its lines (the default), TAB-separated values with
// a header row, or one JSON document.
enum class OutputFormat { Text, Tsv, Json };
// The last --format of args: text or json, and tsv where tsv is true; Failure for another value.
OutputFormat outputFormat(const QString& command, const Args& args, bool tsv = false);

// Prints usage to standard output and gives true when the command was asked for its help.
bool printedHelp(const Args& args, const char* usage);

// Throws Failure "<command>: expected <names>" unless there are exactly count operands.
void expectOperands(const QString& command, const Args& args, qsizetype count, const QString& names);
// The same for at least count operands.
void expectOperandsFrom(const QString& command, const Args& args, qsizetype count, const QString& names);

} // namespace zvtool
