#include "platform/ByteScan.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::array<char, 3> kWanted = {'{', '\\', char(0xE9)};

// The build that runs these tests over the portable scans must really build those.
TEST(ByteScan, TheBuildOptionChoosesTheScans) {
#if defined(ZV_NO_SIMD) || !defined(__SSE2__)
    EXPECT_FALSE(zv::bytescan::kVectorised);
#else
    EXPECT_TRUE(zv::bytescan::kVectorised);
#endif
}

// Every place in and around the 16-byte blocks, bytes above 0x7F included, and the masks the
// title match combines.
TEST(ByteScan, FindsTheFirstWantedByteWhereverItLies) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 40u}) {
        const std::string plain(length, 'a');
        EXPECT_EQ(zv::bytescan::findFirstOf(plain, 0, kWanted), length) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const char wanted : kWanted) {
                std::string text = plain;
                text[at] = wanted;
                if (at + 1 < length)
                    text[at + 1] = '{';
                SCOPED_TRACE(testing::Message() << "length " << length << " at " << at);
                EXPECT_EQ(zv::bytescan::findFirstOf(text, 0, kWanted), at);
                EXPECT_EQ(zv::bytescan::findFirstOf(text, at, kWanted), at);
                EXPECT_EQ(zv::bytescan::findFirstOf(text, at + 1, kWanted),
                          at + 1 < length ? at + 1 : length);
            }
        }
    }
}

TEST(ByteScan, MaskHasOneBitPerWantedByte) {
    const std::string text = "{a\\bc" + std::string(1, char(0xE9)) + "dddddddddd{" + "x";
    ASSERT_GE(text.size(), zv::bytescan::kWidth);
    EXPECT_EQ(zv::bytescan::matchMask(text.data(), kWanted), 0b100101u);
    EXPECT_EQ(zv::bytescan::matchMask(text.data(), std::array<char, 1>{char(0xE8)}), 0u);
}

} // namespace
