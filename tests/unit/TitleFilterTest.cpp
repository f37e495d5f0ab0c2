/*
 * Checks that FilterTitles gives the positions of the titles a filter lets through, in ascending
 * order. One catalogue of six titles serves all rows, and each filter goes through both forms of
 * the call: the one that returns a new vector and the one that fills the caller's.
 */
#include "catalogue/TitleFilter.h"
#include "catalogue/Database.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The last two titles carry codes 0 and 9, which belong to none of the named categories and depend
// on the filter's unknown switch.
std::unique_ptr<zv::ZVDatabase> catalogue() {
    // CD, category: positions 0 .. 5.
    const std::pair<std::int32_t, std::uint8_t> titles[] = {{1, zv::kCategoryApplication},
                                                            {1, zv::kCategoryGame},
                                                            {2, zv::kCategoryVarious},
                                                            {10, zv::kCategoryGame},
                                                            {1, 0},
                                                            {2, 9}};
    auto database = std::make_unique<zv::ZVDatabase>();
    for (const auto& [cd, category] : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(cd);
        record->SetCategory(category);
        database->AppendRecord(std::move(record));
    }
    return database;
}

TEST(FilterTitles, PicksTheTitlesOfTheCdAndTheCategoriesInCatalogueOrder) {
    struct Row {
        const char* what;
        zv::TitleFilter filter;
        std::vector<std::int32_t> rows;
    };
    // A filter names only what departs from the defaults, which let everything through. For CD 2
    // without unknown codes, positions 2 and 5 have the CD, but 5 has code 9, so only 2 stays.
    const Row rows[] = {
        {"everything", {}, {0, 1, 2, 3, 4, 5}},
        {"CD 1, not CD 10", {.cdNumber = 1}, {0, 1, 4}},
        {"no games", {.games = false}, {0, 2, 4, 5}},
        {"only unknown codes", {.applications = false, .games = false, .various = false}, {4, 5}},
        {"CD 2 without unknown codes", {.cdNumber = 2, .unknown = false}, {2}},
        {"nothing let through",
         {.applications = false, .games = false, .various = false, .unknown = false},
         {}},
        {"a CD not held", {.cdNumber = 7}, {}},
    };
    const auto database = catalogue();
    // The same rows into one vector used again and again, whatever it held before.
    std::vector<std::int32_t> reused = {9, 9, 9, 9, 9, 9, 9, 9};
    for (const Row& row : rows) {
        EXPECT_EQ(zv::FilterTitles(*database, row.filter), row.rows) << row.what;
        // The vector arrives with eight entries and later with the previous row's result, so the
        // call must replace the contents and also shrink them, as from six positions to three.
        zv::FilterTitles(*database, row.filter, reused);
        EXPECT_EQ(reused, row.rows) << row.what;
    }
}

} // namespace
