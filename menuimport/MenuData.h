#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace zv {

class ZVDatabase;

// The largest block text (description or script), line feeds and terminating zero included.
constexpr std::size_t kBlockTextLimit = 64000;

// The length-prefixed lines of a payload (16-bit signed little-endian length, then the text),
// split while they are read: nothing is kept per line, so a payload of millions of empty lines
// costs no more memory than one. A line ends early at a zero byte. A negative length, or one
// that runs past the payload, ends the lines. The lines point into the payload.
class PayloadLines {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        Iterator() = default;
        std::string_view operator*() const { return line; }
        Iterator& operator++() {
            advance();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            advance();
            return before;
        }
        // Positions in one payload; every iterator past the last line is the end.
        bool operator==(const Iterator& other) const { return next == other.next; }

    private:
        friend class PayloadLines;
        explicit Iterator(std::span<const std::uint8_t> payload, std::size_t at);
        void advance();

        std::span<const std::uint8_t> payload;
        std::size_t next = kEnd; // where the line after `line` begins; kEnd past the last line
        std::string_view line;
        static constexpr std::size_t kEnd = SIZE_MAX;
    };

    explicit PayloadLines(std::span<const std::uint8_t> payload) : payload(payload) {}

    Iterator begin() const { return Iterator(payload, 0); }
    Iterator end() const { return Iterator(); }
    // Goes over the lines to count them.
    std::size_t count() const;

private:
    std::span<const std::uint8_t> payload;
};

// The lines of a payload; they live no longer than it.
inline PayloadLines LinesFromPayload(std::span<const std::uint8_t> payload) {
    return PayloadLines(payload);
}

// Appends the titles of one menu data entry to the catalogue, each followed by its CD label
// ("Zelvador 5": no leading zero), at most titleRoom of them; false when a further title did not
// fit.
bool ParseMenuData(ZVDatabase& database, const PayloadLines& lines, std::int32_t cdNumber,
                   std::uint8_t category, std::size_t titleRoom = SIZE_MAX);

} // namespace zv
