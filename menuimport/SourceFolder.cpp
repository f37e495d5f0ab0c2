#include "SourceFolder.h"

#include "CdImage.h"
#include "CueSheet.h"
#include "MappedFile.h"
#include "MenuExe.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <array>

namespace zv {

namespace {

const QString kCueSuffix = QStringLiteral("cue");

// Other executables of a CD's folder (installers, tools) are no menus and are left out. One
// descriptor serves the look and the read.
bool isMenuSource(const QString& path) {
    const RegularFile::Opened opened = RegularFile::Open(path);
    if (!opened.file)
        return false;
    try {
        std::array<char, 2> head{};
        if (opened.file->readAt(0, head.data(), head.size()) && head[0] == 'M' && head[1] == 'Z')
            return HoldsTitleData(MappedFile::Read(*opened.file)->view());
        return ImageKindOf(*opened.file, path) != ImageKind::None;
    } catch (const ReaderError&) {
        return false;
    }
}

bool isSheet(const QFileInfo& file) {
    return file.suffix().compare(kCueSuffix, Qt::CaseInsensitive) == 0;
}

// The file a cue sheet of the folder reads its data track from, as the sheet's FILE line names
// it; empty for a sheet that cannot be read (its import then says why).
QString fileNamedBy(const QFileInfo& sheet) {
    QFile file(sheet.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(qint64(kCueSheetLimit) + 1);
    if (std::uint64_t(bytes.size()) > kCueSheetLimit)
        return {};
    try {
        const CueDataTrack track = ParseCueSheet(
            ByteView(std::string_view(bytes.constData(), std::size_t(bytes.size()))), sheet.filePath());
        return QFileInfo(sheet.dir().filePath(QFile::decodeName(track.fileName.c_str()))).canonicalFilePath();
    } catch (const ReaderError&) {
        return {};
    }
}

} // namespace

QStringList SourcesInFolder(const QString& folder) {
    // Regular files only (and links to them): a FIFO or device among them would block a read.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    // A raw image is read through the sheet that names it, once.
    QSet<QString> readThroughSheets;
    for (const QFileInfo& file : files)
        if (const QString named = isSheet(file) ? fileNamedBy(file) : QString(); !named.isEmpty())
            readThroughSheets.insert(named);
    QStringList sources;
    for (const QFileInfo& file : files) {
        if (!isSheet(file) && readThroughSheets.contains(file.canonicalFilePath()))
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
