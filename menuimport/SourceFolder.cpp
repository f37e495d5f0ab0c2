#include "SourceFolder.h"

#include "CdImage.h"
#include "MappedFile.h"
#include "MenuExe.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace zv {

namespace {

const QString kCueSuffix = QStringLiteral("cue");

bool isExecutable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

// Other executables of a CD's folder (installers, tools) are no menus and are left out.
bool holdsTitleData(const QString& path) {
    try {
        return HoldsTitleData(MappedFile::Open(path)->view());
    } catch (const ReaderError&) {
        return false;
    }
}

bool isMenuSource(const QString& path) {
    if (isExecutable(path))
        return holdsTitleData(path);
    return IsCdImage(path);
}

QString sheetKey(const QFileInfo& file) {
    return file.completeBaseName().toCaseFolded();
}

} // namespace

QStringList SourcesInFolder(const QString& folder) {
    // Regular files only (and links to them): a FIFO or device among them would block a read.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    QSet<QString> sheets;
    for (const QFileInfo& file : files)
        if (file.suffix().compare(kCueSuffix, Qt::CaseInsensitive) == 0)
            sheets.insert(sheetKey(file));
    QStringList sources;
    for (const QFileInfo& file : files) {
        const bool isSheet = file.suffix().compare(kCueSuffix, Qt::CaseInsensitive) == 0;
        if (!isSheet && sheets.contains(sheetKey(file)))
            continue;
        if (isMenuSource(file.filePath()))
            sources << file.filePath();
    }
    return sources;
}

QStringList ExpandSourceFolders(const QStringList& paths) {
    QStringList sources;
    for (const QString& path : paths) {
        const QStringList inFolder = QFileInfo(path).isDir() ? SourcesInFolder(path) : QStringList();
        if (inFolder.isEmpty())
            sources << path;
        else
            sources << inFolder;
    }
    return sources;
}

} // namespace zv
