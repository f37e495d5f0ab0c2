#pragma once

#include <QStringList>

// One function per zvtool command; args are the arguments after the command's name.
namespace zvtool {

int commandInfo(const QStringList& args);
int commandList(const QStringList& args);
int commandExport(const QStringList& args);
int commandSearch(const QStringList& args);
int commandEntries(const QStringList& args);
int commandImport(const QStringList& args);
int commandCds(const QStringList& args);
int commandDuplicates(const QStringList& args);

} // namespace zvtool
