#include "MenuSource.h"

#include "CdImage.h"

namespace zv {

bool VisitSourceMenus(const QString& path, const SourceMenuFunction& menu, ReaderMessage& failure) {
    if (IsCdImage(path))
        return VisitImageMenus(path, menu, failure);
    const auto file = MappedFile::Open(path, failure);
    if (!file)
        return false;
    menu(SourceMenu{{}, false, file->view()});
    return true;
}

} // namespace zv
