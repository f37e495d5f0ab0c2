#pragma once

#include "ImageSectors.h"
#include "MappedFile.h"
#include "MenuExe.h"
#include "MenuSource.h"
#include "platform/ByteView.h"
#include "platform/ReadableFile.h"
#include "platform/RegularFile.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace zv {

// A real root directory holds a few hundred records; this is room for tens of thousands.
constexpr std::uint64_t kRootDirectoryLimit = 1024ull * 1024;
// All the executables one image may make us read while looking for menus: more than a CD holds.
constexpr std::uint64_t kImageReadLimit = 1024ull * 1024 * 1024;

// The kind of image the open file holds, told by its content (an ISO 9660 volume descriptor, raw
// sectors, an NRG footer, sound or not), a cue sheet by its name (path, .cue); a block device is a
// drive. None for anything else, a menu executable among them. Throws ReaderError when the system
// cannot read the file.
ImageKind ImageKindOf(const RegularFile& file, const QString& path);

// Whether path names a CD image or a drive rather than a menu executable.
bool IsCdImage(const QString& path);

// Calls menu for each menu executable of the root of the image open as file (of that kind, named
// path): its menu95.exe (case and version suffix ignored), else every .exe whose resources hold
// ZVDATA, in name order. Each is read into memory, bounded by its recorded size and
// kMenuFileLimit, and never written out. Executables whose extent the image does not hold, or
// that cannot be read, are passed over with a message and the others are still read. Throws
// ReaderError when the image cannot be read or holds no menu; menu was then not called.
void VisitImageMenus(std::unique_ptr<ReadableFile> file, ImageKind kind, const QString& path,
                     const SourceMenuFunction& menu, const MessageFunction& showMessage);

} // namespace zv
