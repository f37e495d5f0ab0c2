#include "MenuSource.h"

#include "CdImage.h"

#include "platform/Errors.h"
#include "platform/Utf8Text.h"

#include <QFileInfo>

namespace zv {

void VisitSourceMenus(const QString& path, const SourceMenuFunction& menu) {
    // A folder left after ExpandSourceFolders is one without any source.
    if (QFileInfo(path).isDir())
        throw ReaderError(QStringLiteral("No menu executable or CD image found in the folder %1")
                              .arg(codepage::escapeControls(path)),
                          QStringLiteral("File Error"));
    if (IsCdImage(path))
        return VisitImageMenus(path, menu);
    const auto file = MappedFile::Open(path);
    menu(SourceMenu{{}, false, file->view()});
}

} // namespace zv
