#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Sixteen bytes compared at a time against a few byte values: the scans of the RTF reader, the
// title match and the exports. Without SSE2 the same masks are built a byte at a time.
namespace zv::bytescan {

constexpr std::size_t kWidth = 16;

#if defined(__SSE2__)
constexpr bool kVectorised = true;
#else
constexpr bool kVectorised = false;
#endif

// Bit k is set when the byte at + k is one of bytes; the caller has checked that 16 bytes are there.
template <std::size_t N> unsigned matchMask(const char* at, const std::array<char, N>& bytes) {
#if defined(__SSE2__)
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i found = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes[0]));
    for (std::size_t i = 1; i < N; ++i)
        found = _mm_or_si128(found, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes[i])));
    return unsigned(_mm_movemask_epi8(found));
#else
    unsigned mask = 0;
    for (std::size_t k = 0; k < kWidth; ++k)
        for (const char byte : bytes)
            if (at[k] == byte)
                mask |= 1u << k;
    return mask;
#endif
}

// The first position at or after from whose byte is one of bytes; text.size() when there is none.
template <std::size_t N>
std::size_t findFirstOf(std::string_view text, std::size_t from, const std::array<char, N>& bytes) {
    for (; from + kWidth <= text.size(); from += kWidth)
        if (const unsigned mask = matchMask(text.data() + from, bytes); mask != 0)
            return from + std::size_t(std::countr_zero(mask));
    for (; from < text.size(); ++from)
        for (const char byte : bytes)
            if (text[from] == byte)
                return from;
    return text.size();
}

} // namespace zv::bytescan
