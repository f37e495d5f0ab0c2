#include "MenuSource.h"

#include "CdImage.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Text.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zv {

void VisitSourceMenus(const QString& path, const SourceMenuFunction& menu,
                      const MessageFunction& showMessage) {
    // A folder left after ExpandSourceFolders is one without any source.
    if (QFileInfo(path).isDir())
        throw ReaderError(
            QCoreApplication::translate("MenuReader", "No menu executable or CD image found in the folder %1")
                .arg(codepage::escapeControls(path)),
            QCoreApplication::translate("MenuReader", "File Error"));
    // Nothing is waited on: a FIFO, a character device or a folder is refused here.
    RegularFile::Opened opened = RegularFile::Open(path, RegularFile::Accept::RegularOrBlockDevice);
    if (!opened.file)
        throw ReaderError(QCoreApplication::translate("MenuReader", "Unable to open file"),
                          QCoreApplication::translate("MenuReader", "File Error"));
    const ImageKind kind = ImageKindOf(*opened.file, path);
    if (kind != ImageKind::None)
        return VisitImageMenus(std::move(opened.file), kind, path, menu, showMessage);
    const auto file = MappedFile::Read(*opened.file);
    menu(SourceMenu{{}, false, file->view()});
}

} // namespace zv
