#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The layout of a kept index of a catalogue file (IndexWriter.cpp writes it, IndexReader.cpp
// reads it). Little-endian throughout. A header of kHeaderSize bytes, then the sections, each
// beginning at a block boundary counted from the header's end; the last section holds one
// checksum per block of what comes before it. The header carries its own checksum and that of
// the checksum section, so that any part read can be checked alone.
namespace zv::indexformat {

constexpr std::string_view kMagic("ZVINDEX\x01", 8);
// Raised whenever the layout changes: an index of another layout is rebuilt, never read.
constexpr std::uint32_t kLayout = 1;
constexpr std::uint64_t kHeaderSize = 256;
constexpr std::uint64_t kBlockSize = std::uint64_t(4) << 10;

// Header fields: offsets.
constexpr std::uint64_t kAtLayout = 8;
constexpr std::uint64_t kAtProgram = 16; // the program's version, 16 bytes, zero-padded
constexpr std::size_t kProgramBytes = 16;
constexpr std::uint64_t kAtDevice = 32;
constexpr std::uint64_t kAtInode = 40;
constexpr std::uint64_t kAtSize = 48;
constexpr std::uint64_t kAtModified = 56;
constexpr std::uint64_t kAtChanged = 64;
constexpr std::uint64_t kAtVersion = 72;
constexpr std::uint64_t kAtCount = 76;
constexpr std::uint64_t kAtSections = 88; // kSections x (offset u64, size u64)
constexpr std::uint64_t kAtChecksumsHash = 232;
constexpr std::uint64_t kAtHeaderHash = 248; // over the bytes before it

enum Section : std::uint8_t {
    kKey,        // the catalogue's canonical path, the code page and the locale: u32 size + bytes each
    kLabels,     // u32 count, then u32 size + bytes each: the CD labels in label order
    kGroups,     // u32 count, then kGroupSize bytes per CD number and category, in that order
    kLines,      // per group, its rows in catalogue order: u32 row, u32 name size (kPresent), bytes
    kRecords,    // kRecordSize bytes per record, in catalogue order
    kShortTexts, // every record's present short texts, in record and field order
    kChecksums,  // u64 per block of what comes before
    kSections
};

// Group: i32 CD number, u32 category, u32 row count, u32 zero, u64 lines offset, u64 lines size.
constexpr std::uint64_t kGroupSize = 32;

// Record: i32 cdNumber, sizeMb, memory, disc; u8 category; u8 short texts present (bit per
// field); u16 zero; u32 size of each of the four short texts; u32 description size, script size;
// u64 description offset, script offset in the catalogue (kNotInFile: absent).
constexpr std::uint64_t kRecordSize = 60;
constexpr std::size_t kShortFields = 4;
constexpr std::uint64_t kAtCategory = 16;
constexpr std::uint64_t kAtPresent = 17;
constexpr std::uint64_t kAtShortSizes = 20;
constexpr std::uint64_t kAtLongSizes = 36;
constexpr std::uint64_t kAtLongOffsets = 44;
constexpr std::uint64_t kNotInFile = UINT64_MAX;
// A line's name size with this bit set is a present name.
constexpr std::uint32_t kPresent = 0x8000'0000U;

// A fast 64-bit checksum against damage (not against an adversary: the folder is the user's own).
// Four lanes over 32 bytes at a time, in the manner of the xxHash family.
class Checksum {
public:
    static std::uint64_t of(const std::uint8_t* data, std::size_t size) {
        std::array<std::uint64_t, 4> lane = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
        std::size_t at = 0;
        for (; at + 32 <= size; at += 32)
            for (std::size_t i = 0; i < 4; ++i)
                lane[i] = round(lane[i], word(data + at + 8 * i));
        std::uint64_t hash = std::rotl(lane[0], 1) + std::rotl(lane[1], 7) + std::rotl(lane[2], 12) +
                             std::rotl(lane[3], 18) + std::uint64_t(size);
        for (; at + 8 <= size; at += 8)
            hash = std::rotl(hash ^ round(0, word(data + at)), 27) * kPrime1 + kPrime4;
        for (; at < size; ++at)
            hash = std::rotl(hash ^ (data[at] * kPrime5), 11) * kPrime1;
        hash ^= hash >> 33;
        hash *= kPrime2;
        hash ^= hash >> 29;
        hash *= kPrime3;
        return hash ^ (hash >> 32);
    }

private:
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
    static constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
    static constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

    static std::uint64_t word(const std::uint8_t* at) {
        std::uint64_t value = 0;
        std::memcpy(&value, at, sizeof value);
        if constexpr (std::endian::native == std::endian::big)
            value = __builtin_bswap64(value);
        return value;
    }
    static std::uint64_t round(std::uint64_t lane, std::uint64_t input) {
        return std::rotl(lane + input * kPrime2, 31) * kPrime1;
    }
};

inline std::uint64_t checksumOf(const void* data, std::size_t size) {
    return Checksum::of(static_cast<const std::uint8_t*>(data), size);
}

// The first byte of block `block` of the data after the header.
inline std::uint64_t blockStart(std::uint64_t block) {
    return kHeaderSize + block * kBlockSize;
}

} // namespace zv::indexformat
