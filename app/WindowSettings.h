#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What the window remembers from one run to the next: the user's settings under the
// organisation and application names.
namespace zv::remembered {

// The most catalogues File > Open Recent offers.
constexpr qsizetype kRecentFileCount = 8;

QByteArray windowGeometry();
void setWindowGeometry(const QByteArray& geometry);

// The width the user gave the title list with the splitter; none until the user dragged it.
std::optional<int> listWidth();
void setListWidth(int width);

// The catalogues last opened or saved, the latest first.
QStringList recentFiles();
// Puts path first, once, and keeps kRecentFileCount.
void addRecentFile(const QString& path);
void removeRecentFile(const QString& path);
void clearRecentFiles();

// The name filter of the Import dialog last used.
QString importFilter();
void setImportFilter(const QString& filter);

} // namespace zv::remembered
