#include "catalogue/CdOverview.h"
#include "catalogue/Database.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Titles = std::vector<std::pair<std::int32_t, std::uint8_t>>;

std::unique_ptr<zv::ZVDatabase> catalogue(const Titles& titles) {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (const auto& [cd, category] : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(cd);
        record->SetCategory(category);
        database->AppendRecord(std::move(record));
    }
    return database;
}

// "cd:application/game/various/other=total" per CD, then "missing first-last ...".
std::string shown(const zv::CdOverview& overview) {
    std::string text;
    for (const zv::CdTitles& cd : overview.held) {
        text += std::to_string(cd.cdNumber) + ":";
        for (std::size_t i = 0; i < cd.byCategory.size(); ++i)
            text += (i ? "/" : "") + std::to_string(cd.byCategory[i]);
        text += "=" + std::to_string(cd.total) + " ";
    }
    text += "missing";
    for (const zv::CdRange& range : overview.missing)
        text += " " + std::to_string(range.first) + "-" + std::to_string(range.last);
    return text;
}

TEST(OverviewOfCds, CountsEachHeldCdByCategoryAndNamesTheGaps) {
    struct Row {
        const char* what;
        Titles titles;
        std::string overview;
    };
    const Row rows[] = {
        {"an empty catalogue", {}, "missing"},
        {"one CD", {{7, 2}, {7, 2}}, "7:0/2/0/0=2 missing"},
        {"categories, unknown codes together, CDs in number order",
         {{12, 1}, {3, 2}, {12, 3}, {3, 0}, {3, 7}, {12, 255}, {3, 1}},
         "3:1/1/0/2=4 12:1/0/1/1=3 missing 4-11"},
        {"neighbours leave no gap, one number is a range of one",
         {{3, 1}, {4, 1}, {6, 1}, {9, 1}, {10, 1}, {12, 1}},
         "3:1/0/0/0=1 4:1/0/0/0=1 6:1/0/0/0=1 9:1/0/0/0=1 10:1/0/0/0=1 12:1/0/0/0=1 missing 5-5 7-8 11-11"},
        {"CD 0 and negative numbers are CDs too",
         {{1, 1}, {-2, 2}, {0, 3}},
         "-2:0/1/0/0=1 0:0/0/1/0=1 1:1/0/0/0=1 missing -1--1"},
        {"the ends of the number range do not overflow",
         {{INT_MAX, 1}, {INT_MIN, 1}},
         "-2147483648:1/0/0/0=1 2147483647:1/0/0/0=1 missing -2147483647-2147483646"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shown(zv::OverviewOfCds(*catalogue(row.titles))), row.overview) << row.what;
}

TEST(OverviewOfCds, ACdWhoseTitlesWereAllRemovedIsMissingThoughItsLabelStays) {
    auto database = catalogue({{3, 1}, {5, 2}, {5, 1}, {9, 1}});
    database->AddCdLabel("Zelvador 05");
    database->DeleteEntries(5, 2);
    EXPECT_EQ(shown(zv::OverviewOfCds(*database)), "3:1/0/0/0=1 5:1/0/0/0=1 9:1/0/0/0=1 missing 4-4 6-8");
    database->DeleteEntries(5, 1);
    EXPECT_EQ(shown(zv::OverviewOfCds(*database)), "3:1/0/0/0=1 9:1/0/0/0=1 missing 4-8");
}

} // namespace
