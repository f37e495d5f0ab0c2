#pragma once

#include "MappedFile.h"
#include "MenuExe.h"
#include "platform/ByteView.h"

#include <QString>
#include <functional>

namespace zv {

// One menu executable of a source, in memory for the resource reader.
struct SourceMenu {
    // Inside a CD image: its name there ("MENU95.EXE"); empty for a menu file.
    QString nameInImage;
    // True when the image's root holds several menus.
    bool oneOfSeveral = false;
    ByteView bytes;
};

using SourceMenuFunction = std::function<void(const SourceMenu&)>;

// A menu source is a menu executable or a CD image (or drive), opened once: what it is and what
// it holds are read through one descriptor. Calls menu once for a menu file, and for each menu of
// an image. Throws ReaderError when the source cannot be read; menu was then not called. What an
// image passes over and goes on after is told through showMessage. An exception from menu ends
// the visit with it.
void VisitSourceMenus(const QString& path, const SourceMenuFunction& menu,
                      const MessageFunction& showMessage = {});

} // namespace zv
