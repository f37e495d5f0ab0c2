#include "NrgFooter.h"

#include "platform/ByteView.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

namespace {

// The last 12 bytes: "NERO" and a 32-bit offset after 4 unused bytes, or "NER5" and a 64-bit one.
constexpr std::uint64_t kTailSize = 12;
// A footer of 99 tracks in every table takes a few KiB.
constexpr std::uint64_t kFooterLimit = std::uint64_t(64) * 1024;
constexpr int kTrackLimit = 99;
constexpr std::uint64_t kCueEntrySize = 8;
constexpr std::uint64_t kEtnfEntrySize = 20;
constexpr std::uint64_t kEtn2EntrySize = 32;
constexpr std::uint64_t kDaoHeaderSize = 22;
constexpr std::uint64_t kDaoxEntrySize = 42;
constexpr std::uint64_t kDaoiEntrySize = 30;
constexpr std::uint64_t kFourByteChunk = 4;

// Track modes of the track tables, and how their sectors hold 2048 data bytes.
struct NrgMode {
    std::uint32_t code;
    std::uint64_t frameSize;
    std::uint64_t dataOffset;
};
constexpr NrgMode kDataModes[] = {
    {0, kSectorSize, 0},                      // mode 1
    {2, kSectorSize, 0},                      // mode 2 form 1, data only
    {3, kMode2SectorSize, 8},                 // mode 2 with its subheader
    {5, kRawSectorSize, kRawMode1DataOffset}, // raw mode 1
    {6, kRawSectorSize, kRawMode2DataOffset}, // raw mode 2 form 1
};

const NrgMode* dataMode(std::uint32_t code) {
    const auto mode = std::find_if(std::begin(kDataModes), std::end(kDataModes),
                                   [&](const NrgMode& m) { return m.code == code; });
    return mode == std::end(kDataModes) ? nullptr : mode;
}

// One track as a table gives it: its bytes in the file and its mode.
struct NrgTrack {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint32_t mode = 0;
    // Disc-at-once tables also give the sector size, which must agree with the mode.
    std::uint64_t sectorSize = 0;
};

// A 32-bit offset of the NRG 5.0 tables, or a 64-bit one of the 5.5 tables.
std::optional<std::uint64_t> offsetAt(ByteView entry, std::uint64_t at, bool wide) {
    if (wide)
        return entry.u64be(at);
    const auto narrow = entry.u32be(at);
    return narrow ? std::optional<std::uint64_t>(*narrow) : std::nullopt;
}

std::vector<NrgTrack> trackTable(ByteView table, std::uint64_t entrySize, bool wide) {
    std::vector<NrgTrack> tracks;
    const std::uint64_t offsetSize = wide ? 8 : 4;
    ByteCursor entries(table);
    while (const auto entry = entries.take(entrySize)) {
        const auto start = offsetAt(*entry, 0, wide);
        const auto length = offsetAt(*entry, offsetSize, wide);
        const auto mode = entry->u32be(2 * offsetSize);
        if (!start || !length || !mode)
            break;
        // A sum that wraps ends before it starts, which no track can.
        tracks.push_back(NrgTrack{*start, *start + *length < *start ? 0 : *start + *length, *mode, 0});
    }
    return tracks;
}

std::vector<NrgTrack> daoTable(ByteView table, std::uint64_t entrySize, bool wide) {
    std::vector<NrgTrack> tracks;
    const std::uint64_t offsetSize = wide ? 8 : 4;
    constexpr std::uint64_t kSectorSizeAt = 12;
    constexpr std::uint64_t kModeAt = 14;
    constexpr std::uint64_t kIndex0At = 18;
    ByteCursor entries(table);
    if (!entries.skip(kDaoHeaderSize))
        return tracks;
    while (const auto entry = entries.take(entrySize)) {
        const auto sectorSize = entry->u16be(kSectorSizeAt);
        const auto mode = entry->u8(kModeAt);
        // Index 0 (the pregap) comes first; the data begins at index 1.
        const std::uint64_t index1At = kIndex0At + offsetSize;
        const auto index1 = offsetAt(*entry, index1At, wide);
        const auto end = offsetAt(*entry, index1At + offsetSize, wide);
        if (!sectorSize || !mode || !index1 || !end)
            break;
        tracks.push_back(NrgTrack{*index1, *end, *mode, *sectorSize});
    }
    return tracks;
}

// The chunks walked for soundness, counting the tracks as the tables give them; the tracks of
// the tables in their order.
struct Chunks {
    bool sound = false;
    std::vector<NrgTrack> tracks;
};

Chunks walkChunks(ByteView footer) {
    Chunks walked;
    int tracks = 0;
    ByteCursor chunks(footer);
    while (!chunks.atEnd()) {
        char idText[4];
        const auto idBytes = chunks.take(sizeof idText);
        const auto chunkLength = chunks.u32be();
        const auto body = chunkLength ? chunks.take(*chunkLength) : std::nullopt;
        if (!idBytes || !body)
            return walked;
        idBytes->copy(0, idText, sizeof idText);
        const std::string_view id(idText, sizeof idText);
        const std::uint64_t length = body->size();
        std::vector<NrgTrack> found;
        if (id == "END!") {
            walked.sound = tracks > 0;
            return walked;
        }
        if (id == "CUEX" || id == "CUES") {
            // Pairs of entries: CUEX after two lead-in entries, CUES after one; CUES starts the
            // track count afresh.
            const std::uint64_t entries = length / kCueEntrySize;
            const bool cuex = id == "CUEX";
            if (length % kCueEntrySize != 0 || entries < 3 || (cuex && entries % 2 != 0))
                return walked;
            const std::uint64_t pairs = cuex ? (entries - 2) / 2 : (entries - 1) / 2;
            tracks = (cuex ? tracks : 0) + int(std::min<std::uint64_t>(pairs, kTrackLimit + 1));
        } else if (id == "ETNF" || id == "ETN2") {
            const bool wide = id == "ETN2";
            const std::uint64_t entrySize = wide ? kEtn2EntrySize : kEtnfEntrySize;
            if (length % entrySize != 0)
                return walked;
            tracks += int(std::min<std::uint64_t>(length / entrySize, kTrackLimit + 1));
            if (tracks <= kTrackLimit)
                found = trackTable(*body, entrySize, wide);
        } else if (id == "DAOX" || id == "DAOI") {
            const bool wide = id == "DAOX";
            const std::uint64_t entrySize = wide ? kDaoxEntrySize : kDaoiEntrySize;
            if (length < kDaoHeaderSize + std::uint64_t(std::max(tracks, 1)) * entrySize)
                return walked;
            found = daoTable(*body, entrySize, wide);
        } else if (id == "SINF" || id == "MTYP") {
            if (length != kFourByteChunk)
                return walked;
        } else if (id == "NERO" || id == "NER5" || id == "CDTX") {
            return walked;
        }
        if (tracks > kTrackLimit)
            return walked;
        walked.tracks.insert(walked.tracks.end(), found.begin(), found.end());
    }
    // A footer must end in its end tag, before the file's own tail.
    return walked;
}

// The first track of a mode we read, its bytes ending at the footer at the latest.
std::optional<TrackLayout> firstDataTrack(const std::vector<NrgTrack>& tracks, std::uint64_t footerStart) {
    for (const NrgTrack& track : tracks) {
        const NrgMode* mode = dataMode(track.mode);
        if (mode == nullptr || (track.sectorSize != 0 && track.sectorSize != mode->frameSize))
            continue;
        TrackLayout layout;
        layout.start = track.start;
        layout.frameSize = mode->frameSize;
        layout.dataOffset = mode->dataOffset;
        layout.end = std::min(track.end, footerStart);
        return layout;
    }
    return std::nullopt;
}

} // namespace

NrgLayout ReadNrgFooter(const ReadableFile& file) {
    const std::uint64_t size = file.size();
    std::uint8_t tailBytes[kTailSize];
    if (size < kTailSize || !file.readAt(size - kTailSize, tailBytes, kTailSize))
        return {};
    const ByteView tail(tailBytes, kTailSize);
    std::optional<std::uint64_t> footerAt;
    if (tail.holds(4, "NERO"))
        footerAt = tail.u32be(8);
    else if (tail.holds(0, "NER5"))
        footerAt = tail.u64be(4);
    if (!footerAt)
        return {};
    const std::uint64_t start = *footerAt;
    const NrgLayout damaged{NrgFooter::Damaged, std::nullopt};
    if (start > size - kTailSize || size - kTailSize - start > kFooterLimit)
        return damaged;
    std::vector<std::uint8_t> footer(std::size_t(size - kTailSize - start));
    if (!file.readAt(start, footer.data(), footer.size()))
        return damaged;
    const Chunks chunks = walkChunks(ByteView(footer.data(), footer.size()));
    if (!chunks.sound)
        return damaged;
    return NrgLayout{NrgFooter::Sound, firstDataTrack(chunks.tracks, start)};
}

} // namespace zv
