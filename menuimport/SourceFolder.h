#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The menu sources a folder holds: every menu executable (an executable whose resources hold
// title data) and every CD image in it, not in its sub-folders, in name order. A raw image that a
// cue sheet of the folder names (its FILE line) is read through the sheet only.
QStringList SourcesInFolder(const QString& folder);

// The paths with each folder replaced by its sources, in order, as one list for one import. A
// folder that holds none stays as given, so that reading it tells the user so.
QStringList ExpandSourceFolders(const QStringList& paths);

} // namespace zv
