#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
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

// Each 2048-byte sector of an ISO image as a 2336-byte mode 2 sector (subheader, data, zero
// error correction), as an NRG image holds a mode 2 track.
QByteArray Mode2Sectors(const QByteArray& iso);
// One footer chunk of an NRG image: its 4-letter id, its length (big-endian) and the data.
QByteArray NrgChunk(const char* id, const QByteArray& data);
// The track entry of an ETNF chunk (NRG 5.0) or ETN2 chunk (5.5) for one mode 2 track of this
// many bytes at the start of the image.
QByteArray NrgTrackEntry(std::uint64_t length, bool wide);
// trackData followed by the footer chunks and the tail that points at them ("NERO" with a 32-bit
// offset, or "NER5" with a 64-bit one).
QByteArray NrgImage(const QByteArray& trackData, const QByteArray& chunks, bool wide);

} // namespace zv::menuwriter
