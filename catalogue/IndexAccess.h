#pragma once

#include "Database.h"
#include "HeldCounter.h"
#include "TextArena.h"
#include "TextSource.h"

#include "platform/MemoryBlock.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zv {

// What the kept index's writer reads of the records and its reader sets: the catalogue as a
// read of its file leaves it.
struct IndexAccess {
    static constexpr std::size_t kShortTexts = ZVData::kDescription;

    static const std::vector<ZVData>& records(const ZVDatabase& database) { return database.records; }

    // Whether every text of the record is the file's: in the catalogue's arena, or placed in the file.
    static bool asRead(const ZVData& record) { return !record.ownTexts; }
    static TextView shortText(const ZVData& record, std::size_t field) {
        return record.inMemory(ZVData::TextField(field));
    }
    static std::uint64_t longOffset(const ZVData& record, std::size_t which) {
        return record.textOffset[which];
    }
    static std::uint32_t longSize(const ZVData& record, std::size_t which) {
        return record.textSize[kShortTexts + which];
    }

    // A record with its numbers set; its texts follow.
    static void setShortText(ZVData& record, std::size_t field, std::string_view kept) {
        record.referText(ZVData::TextField(field), kept);
    }
    static void placeLongText(ZVData& record, std::size_t which, const TextSource* source,
                              std::uint64_t offset, std::uint32_t size) {
        record.placeText(ZVData::TextField(kShortTexts + which), source, offset, size);
    }
    static void setNumbers(ZVData& record, std::int32_t cdNumber, std::uint8_t category, std::int32_t sizeMb,
                           std::int32_t memory, std::int32_t disc) {
        record.cdNumber = cdNumber;
        record.category = category;
        record.sizeMb = sizeMb;
        record.memory = memory;
        record.disc = disc;
    }

    // Makes a new catalogue what a read of the file would: its records (whose texts are in
    // shortTexts or in source), its labels in label order, its version; the counts follow.
    static void assemble(ZVDatabase& database, int version, std::vector<ZVData>&& records,
                         std::vector<std::string>&& labels, MemoryBlock shortTexts,
                         std::unique_ptr<TextSource> source) {
        database.version = version;
        database.textSource = std::move(source);
        database.shortTexts->adopt(std::move(shortTexts));
        database.records = std::move(records);
        HeldCounter counter(database.heldCounts);
        for (const ZVData& record : database.records)
            counter.add(record.cdNumber, record.category);
        counter.flush();
        database.knownLabels = std::unordered_set<std::string>(labels.begin(), labels.end());
        database.cdLabels = std::move(labels);
    }
};

} // namespace zv
