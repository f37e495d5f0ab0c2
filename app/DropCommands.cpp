// Files dropped on the window: a catalogue is opened, menus and CD images are imported.
#include "ZelvadorApplication.h"
#include "catalogue/Database.h"
#include "platform/RegularFile.h"
#include "zelvador1.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

constexpr qint64 kMagicLength = 3;

QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

// By its suffix (a damaged catalogue, or one that is no regular file, is then told as Open tells
// it), or by the first bytes of a regular file; a folder is a source of menus.
bool isCatalogue(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    if (info.suffix().compare(QStringLiteral("zdb"), Qt::CaseInsensitive) == 0)
        return true;
    QFile file;
    return zv::OpenRegularFile(file, path) == zv::RegularFile::Refusal::None &&
           zv::StartsAsCatalogue(file.read(kMagicLength).toStdString());
}

} // namespace

void TForm1::DropFiles(const QStringList& paths) {
    QStringList catalogues;
    for (const QString& path : paths)
        if (isCatalogue(path))
            catalogues << path;
    if (catalogues.isEmpty()) {
        // Menus, images and folders together: one import, as several chosen in the Import dialog.
        ImportFromMenus(paths);
        return;
    }
    if (!ChangesMayGo())
        return;
    OpenDatabase(QDir::toNativeSeparators(QFileInfo(catalogues.first()).absoluteFilePath()));
    if (paths.size() > 1)
        setStatusText(
            QCoreApplication::translate(
                "TForm1", "One catalogue at a time: %1 was opened, the other files were left alone.")
                .arg(QFileInfo(catalogues.first()).fileName()),
            true);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the questions and boxes of Open and Import must not hold up the
    // program the files came from.
    QTimer::singleShot(0, this, [this, paths] { zv::runGuarded([&] { DropFiles(paths); }); });
}
