#include "MenuSource.h"

#include "CdImage.h"

#include <QFileInfo>

namespace zv {

bool VisitSourceMenus(const QString& path, const SourceMenuFunction& menu, ReaderMessage& failure) {
    // A folder left after ExpandSourceFolders is one without any source.
    if (QFileInfo(path).isDir()) {
        failure = {QStringLiteral("No menu executable or CD image found in the folder %1").arg(path),
                   QStringLiteral("File Error")};
        return false;
    }
    if (IsCdImage(path))
        return VisitImageMenus(path, menu, failure);
    const auto file = MappedFile::Open(path, failure);
    if (!file)
        return false;
    menu(SourceMenu{{}, false, file->view()});
    return true;
}

} // namespace zv
