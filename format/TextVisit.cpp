#include "TextVisit.h"

#include "catalogue/TextSource.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace zv::format {

namespace {

// Texts are read for this many bytes of records at a time, and in file order within them.
constexpr std::uint64_t kBatchBytes = std::uint64_t(8) << 20;
constexpr std::size_t kBatchRecords = 16384;
// How many records ahead of the one taken the visit asks memory for.
constexpr std::size_t kRecordsAhead = 8;
// Texts this close in the file are read in one piece, the bytes between them with them.
constexpr std::uint64_t kJoinGap = 4096;

// A long text of one record of a batch, in the file.
struct Wanted {
    std::uint64_t offset;
    std::uint32_t size;
    std::uint32_t slot; // record of the batch * 2 + (0 description, 1 script)
};

// One read of the file: a run of texts close to each other.
struct Piece {
    std::uint64_t offset;
    std::uint64_t size;
    std::size_t bufferAt;
};

std::size_t untilZero(const char* data, std::size_t size) {
    const void* zero = std::memchr(data, 0, size);
    return zero ? std::size_t(static_cast<const char*>(zero) - data) : size;
}

} // namespace

void VisitTexts(const ZVDatabase& database, std::span<const std::int32_t> positions, bool withScript,
                const ZVDatabase::TextVisitor& visit) {
    using LongText = ZVData::LongText;
    const TextSource& textFile = database.textFile();
    std::vector<Wanted> wanted;
    std::vector<Piece> pieces;
    std::vector<TextView> views;
    std::unique_ptr<char[]> buffer;
    std::size_t bufferSize = 0;
    const std::size_t fields = withScript ? 2 : 1;
    for (std::size_t first = 0; first < positions.size();) {
        // The batch: records up to a budget of text bytes in the file.
        wanted.clear();
        std::uint64_t bytes = 0;
        std::size_t end = first;
        for (; end < positions.size() && end - first < kBatchRecords && (end == first || bytes < kBatchBytes);
             ++end) {
            // The positions jump around the records: those a few steps ahead are asked for early.
            if (end + kRecordsAhead < positions.size())
                prefetch(&database.GetItem(positions[end + kRecordsAhead]));
            const ZVData& record = database.GetItem(positions[end]);
            for (std::size_t f = 0; f < fields; ++f) {
                const std::optional<TextPlace> place =
                    record.placeInFile(f == 0 ? LongText::Description : LongText::Script);
                if (!place)
                    continue;
                wanted.push_back({place->offset, place->size, std::uint32_t((end - first) * 2 + f)});
                bytes += place->size;
            }
        }
        // In file order, close texts joined into one read.
        std::sort(wanted.begin(), wanted.end(),
                  [](const Wanted& a, const Wanted& b) { return a.offset < b.offset; });
        pieces.clear();
        std::size_t total = 0;
        for (const Wanted& text : wanted) {
            const std::uint64_t textEnd = text.offset + text.size;
            if (!pieces.empty() && text.offset <= pieces.back().offset + pieces.back().size + kJoinGap) {
                Piece& last = pieces.back();
                const std::uint64_t lastEnd = std::max(last.offset + last.size, textEnd);
                total += std::size_t(lastEnd - (last.offset + last.size));
                last.size = lastEnd - last.offset;
                continue;
            }
            pieces.push_back({text.offset, text.size, total});
            total += text.size;
        }
        if (total > bufferSize) {
            buffer = std::make_unique_for_overwrite<char[]>(total);
            bufferSize = total;
        }
        if (!pieces.empty()) {
            textFile.checkUnchanged();
            for (const Piece& piece : pieces)
                textFile.readUnchecked(piece.offset, buffer.get() + piece.bufferAt, std::size_t(piece.size));
            textFile.checkUnchanged();
        }
        // Each text's bytes in the buffer, by the piece that holds it.
        views.assign((end - first) * 2, std::nullopt);
        auto piece = pieces.begin();
        for (const Wanted& text : wanted) {
            while (text.offset >= piece->offset + piece->size)
                ++piece;
            const char* data = buffer.get() + piece->bufferAt + (text.offset - piece->offset);
            views[text.slot] = std::string_view(data, untilZero(data, text.size));
        }
        for (std::size_t i = first; i < end; ++i) {
            const ZVData& record = database.GetItem(positions[i]);
            const std::size_t slot = (i - first) * 2;
            const auto held = [&](LongText which, std::size_t at) {
                return record.placeInFile(which) ? views[at] : record.heldText(which);
            };
            LongTexts texts{held(LongText::Description, slot), std::nullopt};
            if (withScript)
                texts.script = held(LongText::Script, slot + 1);
            visit(positions[i], record, texts);
        }
        first = end;
    }
}

} // namespace zv::format
