#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

// ZV_NO_SIMD builds the portable scans on x86-64 too, so that the tests run what ARM runs. MSVC
// says SSE2 by _M_X64 (always there) or _M_IX86_FP.
#if (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)) && !defined(ZV_NO_SIMD)
#define ZV_BYTESCAN_SSE2 1
#include <emmintrin.h>
#endif

// Sixteen bytes compared at a time against a few byte values: the scans of the RTF reader, the
// title match and the conversion to UTF-8. Without SSE2 the same masks are built a byte at a time.
namespace zv::bytescan {

constexpr std::size_t kWidth = 16;

#if defined(ZV_BYTESCAN_SSE2)
constexpr bool kVectorised = true;
#else
constexpr bool kVectorised = false;
#endif

// Bit k is set when the byte at + k is one of bytes; the caller has checked that 16 bytes are there.
template <std::size_t N> unsigned matchMask(const char* at, const std::array<char, N>& bytes) {
    unsigned mask = 0;
    if constexpr (N > 0) {
#if defined(ZV_BYTESCAN_SSE2)
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i found = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes[0]));
        for (std::size_t i = 1; i < N; ++i)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes[i])));
        mask = unsigned(_mm_movemask_epi8(found));
#else
        for (std::size_t k = 0; k < kWidth; ++k)
            for (const char byte : bytes)
                if (at[k] == byte)
                    mask |= 1u << k;
#endif
    }
    return mask;
}

// Bit k is set when the byte at + k is not printable ASCII: a C0 control, DEL or a byte from 0x80 up.
inline unsigned unprintableMask(const char* at) {
#if defined(ZV_BYTESCAN_SSE2)
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Signed, the bytes from 0x80 up are below 0x20 too.
    const __m128i low = _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20));
    const __m128i del = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(0x7F));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(low, del)));
#else
    unsigned mask = 0;
    for (std::size_t k = 0; k < kWidth; ++k)
        if (const auto byte = static_cast<unsigned char>(at[k]); byte < 0x20 || byte >= 0x7F)
            mask |= 1u << k;
    return mask;
#endif
}

// Bit k is set when the byte at + k is from 0x80 up: not ASCII.
inline unsigned highMask(const char* at) {
#if defined(ZV_BYTESCAN_SSE2)
    return unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
#else
    unsigned mask = 0;
    for (std::size_t k = 0; k < kWidth; ++k)
        if (static_cast<unsigned char>(at[k]) >= 0x80)
            mask |= 1u << k;
    return mask;
#endif
}

// The first position at or after from where mask (a function over 16 bytes) or isWanted (over one
// byte, for the last few) holds; text.size() when there is none.
template <typename Mask, typename Wanted>
std::size_t findFirst(std::string_view text, std::size_t from, Mask mask, Wanted isWanted) {
    for (; from + kWidth <= text.size(); from += kWidth)
        if (const unsigned found = mask(text.data() + from); found != 0)
            return from + std::size_t(std::countr_zero(found));
    while (from < text.size() && !isWanted(text[from]))
        ++from;
    return from;
}

// The first position at or after from whose byte is one of bytes; text.size() when there is none.
template <std::size_t N>
std::size_t findFirstOf(std::string_view text, std::size_t from, const std::array<char, N>& bytes) {
    return findFirst(
        text, from, [&](const char* at) { return matchMask(at, bytes); },
        [&](char byte) { return std::find(bytes.begin(), bytes.end(), byte) != bytes.end(); });
}

// The first position at or after from whose byte is not printable ASCII or is one of bytes;
// text.size() when there is none.
template <std::size_t N>
std::size_t findUnprintableOr(std::string_view text, std::size_t from, const std::array<char, N>& bytes) {
    return findFirst(
        text, from, [&](const char* at) { return unprintableMask(at) | matchMask(at, bytes); },
        [&](char byte) {
            return static_cast<unsigned char>(byte) < 0x20 || static_cast<unsigned char>(byte) >= 0x7F ||
                   std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
        });
}

// The first position at or after from whose byte is not ASCII or is one of bytes; text.size()
// when there is none.
template <std::size_t N>
std::size_t findHighOr(std::string_view text, std::size_t from, const std::array<char, N>& bytes) {
    return findFirst(
        text, from, [&](const char* at) { return highMask(at) | matchMask(at, bytes); },
        [&](char byte) {
            return static_cast<unsigned char>(byte) >= 0x80 ||
                   std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
        });
}

} // namespace zv::bytescan
