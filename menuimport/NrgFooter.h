#pragma once

#include "ImageSectors.h"
#include "platform/ReadableFile.h"

#include <optional>

namespace zv {

enum class NrgFooter { None, Sound, Damaged };

// What the footer of an NRG image says, from our own walk of its chunks: whether the file ends in
// one, whether every offset, length and count in it holds together, and where the first data
// track lies (none when every track is sound or of a mode we do not read).
struct NrgLayout {
    NrgFooter footer = NrgFooter::None;
    std::optional<TrackLayout> dataTrack;
};

NrgLayout ReadNrgFooter(const ReadableFile& file);

} // namespace zv
