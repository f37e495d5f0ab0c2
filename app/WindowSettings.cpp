/*
 * Reads and writes the window state, the recent-file list and the import filter through QSettings,
 * making a fresh settings object for each access and caching no value here. A missing key reads as
 * an empty value or none, so a first run needs no case of its own. Changes to the recent list read
 * it whole, edit the copy and store it again.
 */
#include "WindowSettings.h"

#include "widgets/AppInfo.h"

#include <QDir>
#include <QSettings>

namespace zv::remembered {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kListWidthKey = QStringLiteral("window/listWidth");
const QString kRecentFilesKey = QStringLiteral("files/recent");
const QString kImportFilterKey = QStringLiteral("import/filter");

QSettings userSettings() {
    return QSettings(QString::fromUtf8(appinfo::kOrganisation), QString::fromUtf8(appinfo::kTitle));
}

} // namespace

QByteArray windowGeometry() {
    return userSettings().value(kGeometryKey).toByteArray();
}

void setWindowGeometry(const QByteArray& geometry) {
    userSettings().setValue(kGeometryKey, geometry);
}

std::optional<int> listWidth() {
    bool valid = false;
    // A missing or non-numeric entry leaves valid false; a stored 0 or -5 also counts as none.
    const int width = userSettings().value(kListWidthKey).toInt(&valid);
    return valid && width > 0 ? std::optional<int>(width) : std::nullopt;
}

void setListWidth(int width) {
    userSettings().setValue(kListWidthKey, width);
}

QStringList recentFiles() {
    return userSettings().value(kRecentFilesKey).toStringList().mid(0, kRecentFileCount);
}

void addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    const QString cleaned = QDir::cleanPath(path);
    // Removing before prepending keeps each path single: a, b, c with c added becomes c, a, b.
    files.removeAll(cleaned);
    files.prepend(cleaned);
    userSettings().setValue(kRecentFilesKey, files.mid(0, kRecentFileCount));
}

void removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(QDir::cleanPath(path));
    userSettings().setValue(kRecentFilesKey, files);
}

void clearRecentFiles() {
    userSettings().remove(kRecentFilesKey);
}

QString importFilter() {
    return userSettings().value(kImportFilterKey).toString();
}

void setImportFilter(const QString& filter) {
    userSettings().setValue(kImportFilterKey, filter);
}

} // namespace zv::remembered
