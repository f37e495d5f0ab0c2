#include "NrgFooter.h"

#include "platform/ByteView.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

namespace {

// The last 12 bytes: "NERO" and a 32-bit offset after 4 unused bytes, or "NER5" and a 64-bit one.
constexpr qint64 kTailSize = 12;
// libcdio reads at most this much footer.
constexpr std::uint64_t kFooterLimit = 4096;
// Track slots libcdio keeps, one of them for the lead-out.
constexpr int kTrackLimit = 99;
constexpr std::uint64_t kCueEntrySize = 8;
constexpr std::uint64_t kEtnfEntrySize = 20;
constexpr std::uint64_t kEtn2EntrySize = 32;
constexpr std::uint64_t kDaoHeaderSize = 22;
constexpr std::uint64_t kDaoxEntrySize = 42;
constexpr std::uint64_t kDaoiEntrySize = 30;
constexpr std::uint32_t kFourByteChunk = 4;

// Walks the chunks as libcdio will, counting the tracks it will register.
bool chunksAreSound(ByteView footer) {
    int tracks = 0;
    ByteCursor chunks(footer);
    while (!chunks.atEnd()) {
        char idText[4];
        const auto idBytes = chunks.take(sizeof idText);
        const auto chunkLength = chunks.u32be();
        if (!idBytes || !chunkLength || !chunks.skip(*chunkLength))
            return false;
        idBytes->copy(0, idText, sizeof idText);
        const std::string_view id(idText, sizeof idText);
        const std::uint64_t length = *chunkLength;
        if (id == "END!")
            return tracks > 0;
        if (id == "CUEX" || id == "CUES") {
            // Pairs of entries: CUEX after two lead-in entries, CUES after one; CUES starts the
            // track count afresh.
            const std::uint64_t entries = length / kCueEntrySize;
            const bool cuex = id == "CUEX";
            if (length % kCueEntrySize != 0 || entries < 3 || (cuex && entries % 2 != 0))
                return false;
            const std::uint64_t pairs = cuex ? (entries - 2) / 2 : (entries - 1) / 2;
            tracks = (cuex ? tracks : 0) + int(std::min<std::uint64_t>(pairs, kTrackLimit + 1));
        } else if (id == "ETNF" || id == "ETN2") {
            const std::uint64_t entrySize = id == "ETNF" ? kEtnfEntrySize : kEtn2EntrySize;
            if (length % entrySize != 0)
                return false;
            tracks += int(std::min<std::uint64_t>(length / entrySize, kTrackLimit + 1));
        } else if (id == "DAOX" || id == "DAOI") {
            const std::uint64_t entrySize = id == "DAOX" ? kDaoxEntrySize : kDaoiEntrySize;
            if (length < kDaoHeaderSize + std::uint64_t(std::max(tracks, 1)) * entrySize)
                return false;
        } else if (id == "SINF" || id == "MTYP") {
            if (length != kFourByteChunk)
                return false;
        } else if (id == "NERO" || id == "NER5" || id == "CDTX") {
            return false;
        }
        if (tracks > kTrackLimit)
            return false;
    }
    // libcdio needs its end tag to stop before the file's own tail.
    return false;
}

} // namespace

NrgFooter ReadNrgFooter(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NrgFooter::None;
    const qint64 size = file.size();
    if (size < kTailSize || !file.seek(size - kTailSize))
        return NrgFooter::None;
    const QByteArray tailBytes = file.read(kTailSize);
    const ByteView tail = viewOf(tailBytes);
    std::optional<std::uint64_t> footerAt;
    if (tail.holds(4, "NERO"))
        footerAt = tail.u32be(8);
    else if (tail.holds(0, "NER5"))
        footerAt = tail.u64be(4);
    if (!footerAt)
        return NrgFooter::None;
    const std::uint64_t start = *footerAt;
    if (start > std::uint64_t(size - kTailSize) || std::uint64_t(size) - start > kFooterLimit ||
        !file.seek(qint64(start)))
        return NrgFooter::Damaged;
    const QByteArray footer = file.read(size - kTailSize - qint64(start));
    if (footer.size() != size - kTailSize - qint64(start))
        return NrgFooter::Damaged;
    return chunksAreSound(viewOf(footer)) ? NrgFooter::Sound : NrgFooter::Damaged;
}

} // namespace zv
