#pragma once

#include "ImageSectors.h"
#include "platform/ByteView.h"

#include <QString>
#include <cstdint>
#include <string>

namespace zv {

// A sheet is a few lines per track; this is room for any real one, read whole.
constexpr std::uint64_t kCueSheetLimit = std::uint64_t(1024) * 1024;
// A disc holds at most 99 tracks.
constexpr int kCueTrackLimit = 99;

// The data track a cue sheet names: the file that holds it, as a path inside the sheet's folder
// (with / between its parts; a name that is absolute or climbs out of the folder by its last
// component), and where its sectors lie there.
struct CueDataTrack {
    std::string fileName;
    TrackLayout layout;
};

// Our own reading of a sheet: `FILE "name" BINARY`, `TRACK nn MODE1/2352|MODE2/2352|MODE1/2048`
// (other modes are tracks we do not read), `INDEX nn mm:ss:ff`; other commands are passed over.
// Lines end in CR LF, LF or CR; a UTF-8 byte-order mark before the first is passed over.
// The data track is the first track of a mode we read. Throws ReaderError naming the sheet (as
// shownName) and the line when the sheet does not hold together or names no data track.
CueDataTrack ParseCueSheet(ByteView sheet, const QString& shownName);

} // namespace zv
