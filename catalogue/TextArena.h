#pragma once

#include "platform/MemoryBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace zv {

// The short texts of the records read from a file, copied into large pieces that never move:
// a million titles cost a few allocations, not four million.
class TextArena {
public:
    // A copy of text up to its first zero byte, which stays where it is while the arena lives.
    std::string_view keepUntilZero(std::string_view text) {
        if (text.size() > left) {
            const std::size_t size = std::max(kPieceSize, text.size());
            pieces.emplace_back(size);
            next = pieces.back().data();
            left = size;
        }
        char* const kept = next;
        // The text ends at its first zero byte.
        const void* zero = std::memchr(text.data(), 0, text.size());
        const std::size_t size =
            zero ? std::size_t(static_cast<const char*>(zero) - text.data()) : text.size();
        std::memcpy(kept, text.data(), size);
        next += size;
        left -= size;
        return {kept, size};
    }

    // Keeps a block of texts made elsewhere (a kept index's) for as long as the arena lives.
    void adopt(MemoryBlock block) { pieces.push_back(std::move(block)); }

private:
    // Large enough for huge pages.
    static constexpr std::size_t kPieceSize = std::size_t(8) << 20;
    std::vector<MemoryBlock> pieces;
    char* next = nullptr;
    std::size_t left = 0;
};

} // namespace zv
