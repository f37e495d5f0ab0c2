#include "MenuSource.h"

#include "CdImage.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Text.h"

#include <QFileInfo>

namespace zv {

void VisitSourceMenus(const QString& path, const SourceMenuFunction& menu,
                      const MessageFunction& showMessage) {
    // A folder left after ExpandSourceFolders is one without any source.
    if (QFileInfo(path).isDir())
        throw ReaderError(QStringLiteral("No menu executable or CD image found in the folder %1")
                              .arg(codepage::escapeControls(path)),
                          QStringLiteral("File Error"));
    // Nothing is waited on: a FIFO, a character device or a folder is refused here.
    RegularFile::Opened opened = RegularFile::Open(path, RegularFile::Accept::RegularOrBlockDevice);
    if (!opened.file)
        throw ReaderError(QStringLiteral("Unable to open file"), QStringLiteral("File Error"));
    const ImageKind kind = ImageKindOf(*opened.file, path);
    if (kind != ImageKind::None)
        return VisitImageMenus(std::move(opened.file), kind, path, menu, showMessage);
    const auto file = MappedFile::Read(*opened.file);
    menu(SourceMenu{{}, false, file->view()});
}

} // namespace zv
