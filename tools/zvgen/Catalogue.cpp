/*
 * Fills a database with made-up titles, drawing each field from Random and TextMaker in a fixed
 * order, so adding, dropping or moving a draw changes the catalogue a seed gives.
 */
#include "Generate.h"
#include "Random.h"

#include "catalogue/Database.h"

#include <algorithm>
#include <memory>

namespace zvgen {

namespace {

constexpr int kMaxCd = 999;
// About this many titles share one CD.
constexpr std::int64_t kTitlesPerCd = 500;

} // namespace

void generateCatalogue(zv::ZVDatabase& database, std::int64_t titles, std::uint64_t seed) {
    Random random(seed);
    TextMaker text(random);
    // Rounds down within 1 to kMaxCd: 999 titles go on one CD, 1200 on two.
    const int cds = int(std::clamp<std::int64_t>(titles / kTitlesPerCd, 1, kMaxCd));
    for (std::int64_t i = 0; i < titles; ++i) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(random.between(1, cds));
        record->SetCategory(std::uint8_t(random.between(zv::kCategoryApplication, zv::kCategoryVarious)));
        record->SetName(text.title(5, 60));
        record->SetSubject(text.subject());
        record->SetSizeMb(random.chance(10) ? 0 : random.between(1, 650));
        record->SetPublisher(text.publisher());
        record->SetOs(text.os());
        record->SetMemory(random.between(1, 5) * 4);
        record->SetDisc(random.chance(10) ? 2 : 1);
        record->SetDescription(random.chance(5) ? text.rtfDescription(100, 2700)
                                                : text.description(100, 3000));
        if (random.chance(33))
            record->SetScript(text.script());
        // Taken before the move below, which leaves record null.
        const std::string label = record->CdLabel();
        database.AppendRecord(std::move(record));
        database.AddCdLabel(label);
    }
}

} // namespace zvgen
