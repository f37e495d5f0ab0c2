/*
 * Checks range tests, byte order and cursor movement of ByteView and ByteCursor on one buffer
 * holding 1 to 9, so an expected value shows which offsets were read. What does not fit must come
 * back empty, and a failed cursor read must not move the position.
 */
#include "platform/ByteView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
const std::uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
const zv::ByteView kView(kBytes, sizeof kBytes);

TEST(ByteView, ARangeIsInsideOnlyWhenNoSumWraps) {
    // 1 + kMax wraps to 0 and kMax + 2 wraps to 1, both under the size 9, so a plain comparison of
    // start + count would accept those rows.
    const struct {
        const char* label;
        std::uint64_t start;
        std::uint64_t count;
        bool inside;
    } rows[] = {
        {"all of it", 0, 9, true},
        {"nothing at the end", 9, 0, true},
        {"one past the end", 9, 1, false},
        {"start past the end", 10, 0, false},
        {"count that wraps the sum", 1, kMax, false},
        {"start that wraps the sum", kMax, 2, false},
        {"both huge", kMax, kMax, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(kView.contains(row.start, row.count), row.inside);
        EXPECT_EQ(kView.sub(row.start, row.count).has_value(), row.inside);
        EXPECT_EQ(kView.bytes(row.start, row.count).has_value(), row.inside);
    }
}

TEST(ByteView, NumbersReadInEitherOrderAndOnlyWhenWhollyInside) {
    EXPECT_EQ(kView.u16le(0), 0x0201u);
    EXPECT_EQ(kView.u16be(0), 0x0102u);
    EXPECT_EQ(kView.u32le(1), 0x05040302u);
    EXPECT_EQ(kView.u32be(1), 0x02030405u);
    EXPECT_EQ(kView.u64le(1), 0x0908070605040302u);
    EXPECT_EQ(kView.u64be(0), 0x0102030405060708u);
    EXPECT_EQ(kView.u8(8), 0x09u);
    EXPECT_FALSE(kView.u8(9));
    // Byte 8 is the last one, and this read and the next two would need byte 9 as well. For kMax -
    // 1 the end wraps to 2, which must not pass as inside.
    EXPECT_FALSE(kView.u16le(8));
    EXPECT_FALSE(kView.u32be(6));
    EXPECT_FALSE(kView.u64le(2));
    EXPECT_FALSE(kView.u32le(kMax - 1));
}

TEST(ByteView, ASubViewCountsFromItsStartAndEndsAtItsEnd) {
    // Covers bytes 2 to 5. Byte 6 exists in the parent, yet index 4 of the sub-view must not reach
    // it.
    const auto middle = kView.sub(2, 4);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->size(), 4u);
    EXPECT_EQ(middle->u32be(0), 0x03040506u);
    EXPECT_FALSE(middle->u8(4));
    EXPECT_FALSE(middle->sub(1, 4));
    EXPECT_EQ(kView.from(9)->size(), 0u);
    EXPECT_FALSE(kView.from(10));
    EXPECT_TRUE(kView.holds(3, "\x04\x05"));
    EXPECT_FALSE(kView.holds(8, "\x09\x0A"));
}

TEST(ByteCursor, AReadThatDoesNotFitLeavesThePositionWhereItWas) {
    zv::ByteCursor cursor(kView);
    EXPECT_EQ(cursor.u32be(), 0x01020304u);
    EXPECT_EQ(cursor.u16le(), 0x0605u);
    EXPECT_EQ(cursor.position(), 6u);
    EXPECT_FALSE(cursor.u32le());
    EXPECT_FALSE(cursor.take(4));
    EXPECT_EQ(cursor.position(), 6u);
    EXPECT_EQ(cursor.remaining(), 3u);
    const auto rest = cursor.take(3);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->u8(2), 0x09u);
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_FALSE(cursor.skip(1));
}

} // namespace
