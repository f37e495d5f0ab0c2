#include "catalogue/DuplicateNames.h"
#include "catalogue/Database.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Title {
    std::int32_t cd;
    std::optional<std::string> name;
};

std::unique_ptr<zv::ZVDatabase> catalogue(const std::vector<Title>& titles) {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (const Title& title : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(title.cd);
        record->SetCategory(zv::kCategoryApplication);
        if (title.name)
            record->SetName(*title.name);
        database->AppendRecord(std::move(record));
    }
    return database;
}

// "name@position: cd@position,cd@position; ..." as the windows-1252 bytes stand.
std::string shown(const zv::ZVDatabase& database) {
    std::string text;
    for (const zv::DuplicateName& duplicate : zv::FindDuplicateNames(database)) {
        text += std::string(database.GetItem(duplicate.position).GetName().value_or("?")) + "@" +
                std::to_string(duplicate.position) + ":";
        for (const zv::NamePlace& place : duplicate.places)
            text += " " + std::to_string(place.cdNumber) + "@" + std::to_string(place.position);
        text += "; ";
    }
    return text;
}

// The windows-1252 code page of the tests' environment.
TEST(FindDuplicateNames, NamesOnSeveralCdsWithCaseIgnoredAsTheSearchIgnoresIt) {
    struct Row {
        const char* what;
        std::vector<Title> titles;
        std::string duplicates;
    };
    const Row rows[] = {
        {"an empty catalogue", {}, ""},
        {"no name twice", {{1, "Chess"}, {2, "Checkers"}, {3, "Chess 2"}}, ""},
        {"the name as first met, the CDs in number order, each the first title there",
         {{12, "Disk Doctor"}, {3, "DISK DOCTOR"}, {12, "disk doctor"}, {3, "Disk doctor"}},
         "Disk Doctor@0: 3@1 12@0; "},
        {"one CD several times is no duplicate", {{5, "Solo"}, {5, "SOLO"}, {5, "solo"}}, ""},
        {"accented letters fold as the code page lower-cases them",
         {{1, "Caf\xe9"},
          {2, "CAF\xc9"},
          {3, "Stra\xdf"
              "e"},
          {4, "STRASSE"}},
         "Caf\xe9@0: 1@0 2@1; "},
        {"a prefix or a neighbour is another name", {{1, "abc"}, {2, "abcd"}, {3, "ab"}, {4, "abd"}}, ""},
        {"empty and absent names are no names", {{1, ""}, {2, std::nullopt}, {3, ""}, {4, std::nullopt}}, ""},
        {"in the order the catalogue sorts names by: bytes, capitals first",
         {{1, "abc"}, {1, "Zork"}, {2, "ABC"}, {2, "zork"}, {1, "\xe9t\xe9"}, {3, "\xc9T\xc9"}, {9, "Zork"}},
         "Zork@1: 1@1 2@3 9@6; abc@0: 1@0 2@2; \xe9t\xe9@4: 1@4 3@5; "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shown(*catalogue(row.titles)), row.duplicates) << row.what;
}

TEST(FindDuplicateNames, ManyNamesEachOnceAndEachTwice) {
    std::vector<Title> titles;
    for (int i = 0; i < 5000; ++i)
        titles.push_back({i % 7, "Title " + std::to_string(i)});
    for (int i = 0; i < 5000; i += 10)
        titles.push_back({100, "TITLE " + std::to_string(i)});
    const auto database = catalogue(titles);
    const std::vector<zv::DuplicateName> duplicates = zv::FindDuplicateNames(*database);
    ASSERT_EQ(duplicates.size(), 500u);
    for (const zv::DuplicateName& duplicate : duplicates) {
        ASSERT_EQ(duplicate.places.size(), 2u);
        EXPECT_EQ(duplicate.places[0].position, duplicate.position);
        EXPECT_EQ(duplicate.places[1].cdNumber, 100);
    }
}

} // namespace
