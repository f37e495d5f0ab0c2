#include "catalogue/Database.h"

#include <gtest/gtest.h>

namespace {

TEST(ZVData, CdLabelWritesALeadingZeroBelowTen) {
    const std::pair<int, const char*> rows[] = {{1, "Zelvador 01"},  {9, "Zelvador 09"},
                                                {10, "Zelvador 10"}, {150, "Zelvador 150"},
                                                {0, "Zelvador 00"},  {-3, "Zelvador 0-3"}};
    for (const auto& [number, label] : rows) {
        zv::ZVData record;
        record.SetCdNumber(number);
        EXPECT_EQ(record.CdLabel(), label) << number;
    }
}

} // namespace
