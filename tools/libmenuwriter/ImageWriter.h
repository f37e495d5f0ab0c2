#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// CD images around test menus: ISO 9660 images made by xorriso, raw sectors and their cue sheet
// by our own writer. Only for reading back; nothing in them is ever run.
namespace zv::menuwriter {

using ImageFiles = std::vector<std::pair<QString, QByteArray>>;

// An ISO 9660 image of the files in its root, made by `xorriso -as mkisofs` with these options
// (e.g. {"-J", "-R"}). Empty when xorriso cannot be run or fails.
QByteArray IsoImage(const ImageFiles& files, const QStringList& options = {});

enum class RawMode { Mode1, Mode2Form1 };

// Each 2048-byte sector of an ISO image wrapped as a raw 2352-byte sector (sync, header, for
// mode 2 the subheader, the data, and error-correction bytes left zero).
QByteArray RawSectors(const QByteArray& iso, RawMode mode);

// A cue sheet of one data track in binFileName.
QByteArray CueSheet(const QString& binFileName, RawMode mode);

} // namespace zv::menuwriter
