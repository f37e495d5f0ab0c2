#pragma once

#include "MappedFile.h"
#include "MenuSource.h"
#include "platform/ByteView.h"

#include <QString>
#include <cstdint>

namespace zv {

// A real root directory holds a few hundred records; this is room for tens of thousands.
constexpr std::uint64_t kRootDirectoryLimit = 1024ull * 1024;
// All the executables one image may make us read while looking for menus: more than a CD holds.
constexpr std::uint64_t kImageReadLimit = 1024ull * 1024 * 1024;

// Whether path names a CD image or a drive rather than a menu executable: told by the content
// (an ISO 9660 volume descriptor, raw sectors, an NRG footer, sound or not), a cue sheet by its name (.cue).
bool IsCdImage(const QString& path);

// Calls menu for each menu executable of the image's root: its menu95.exe (case and version
// suffix ignored), else every .exe whose resources hold ZVDATA, in name order. Each is read into
// memory, bounded by its recorded size and kMenuFileLimit, and never written out. Throws
// ReaderError when the image cannot be read or holds no menu; menu was then not called.
void VisitImageMenus(const QString& path, const SourceMenuFunction& menu);

} // namespace zv
