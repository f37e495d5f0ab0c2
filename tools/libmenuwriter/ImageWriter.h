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
// A cue sheet of `tracks` tracks in binFileName: the data track first, then sound tracks of a
// second each after it.
QByteArray CueSheetOfTracks(const QString& binFileName, RawMode mode, int tracks);

// A small ISO 9660 image written by hand, whose root holds `names` records (ISO names such as
// "M0001.EXE") all over the one extent of `menu`, each with a recorded size of its own (the
// menu's and one byte more for each record before it): what a careless reader imports once per
// name.
QByteArray AmplifyingIso(const QByteArray& menu, int names);

// Each 2048-byte sector of an ISO image as a 2336-byte mode 2 sector (subheader, data, zero
// error correction), as an NRG image holds a mode 2 track.
QByteArray Mode2Sectors(const QByteArray& iso);
// One footer chunk of an NRG image: its 4-letter id, its length (big-endian) and the data.
QByteArray NrgChunk(const char* id, const QByteArray& data);
// The track entry of an ETNF chunk (NRG 5.0) or ETN2 chunk (5.5) for one track of this many
// bytes at `start`; mode 3 is mode 2 in 2336-byte sectors, 0 mode 1 in 2048-byte ones, 7 sound.
QByteArray NrgTrackEntry(std::uint64_t length, bool wide, std::uint32_t mode = 3, std::uint64_t start = 0);
// A disc-at-once chunk's body (DAOI for NRG 5.0, DAOX for 5.5): its 22-byte header and one
// track entry of this sector size and mode whose data runs from index1 to end.
QByteArray NrgDaoTable(std::uint16_t sectorSize, std::uint8_t mode, std::uint64_t index1, std::uint64_t end,
                       bool wide);
// trackData followed by the footer chunks and the tail that points at them ("NERO" with a 32-bit
// offset, or "NER5" with a 64-bit one).
QByteArray NrgImage(const QByteArray& trackData, const QByteArray& chunks, bool wide);

} // namespace zv::menuwriter
