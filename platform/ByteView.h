#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace zv {

// Read-only window on untrusted bytes, the one every reader goes through. Every read is checked
// against the length first; offsets and sizes are 64-bit, and a range is checked as
// `start <= length && count <= length - start`, so that no sum can wrap. Bytes are copied out
// with memcpy, never read through a cast pointer. A read that does not fit gives none.
class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::uint64_t size) : data(data), length(size) {}
    explicit ByteView(std::span<const std::uint8_t> bytes) : data(bytes.data()), length(bytes.size()) {}
    explicit ByteView(std::string_view bytes)
        : data(reinterpret_cast<const std::uint8_t*>(bytes.data())), length(bytes.size()) {}

    std::uint64_t size() const { return length; }
    bool empty() const { return length == 0; }

    bool contains(std::uint64_t start, std::uint64_t count) const {
        return start <= length && count <= length - start;
    }

    // The count bytes at start as a view of their own, whose offsets count from start.
    std::optional<ByteView> sub(std::uint64_t start, std::uint64_t count) const {
        if (!contains(start, count))
            return std::nullopt;
        return ByteView(data + start, count);
    }
    // Everything from start on.
    std::optional<ByteView> from(std::uint64_t start) const {
        if (start > length)
            return std::nullopt;
        return ByteView(data + start, length - start);
    }

    std::optional<std::uint8_t> u8(std::uint64_t offset) const {
        if (!contains(offset, 1))
            return std::nullopt;
        return data[offset];
    }
    std::optional<std::uint16_t> u16le(std::uint64_t offset) const {
        return number<std::uint16_t>(offset, false);
    }
    std::optional<std::uint32_t> u32le(std::uint64_t offset) const {
        return number<std::uint32_t>(offset, false);
    }
    std::optional<std::uint64_t> u64le(std::uint64_t offset) const {
        return number<std::uint64_t>(offset, false);
    }
    std::optional<std::uint16_t> u16be(std::uint64_t offset) const {
        return number<std::uint16_t>(offset, true);
    }
    std::optional<std::uint32_t> u32be(std::uint64_t offset) const {
        return number<std::uint32_t>(offset, true);
    }
    std::optional<std::uint64_t> u64be(std::uint64_t offset) const {
        return number<std::uint64_t>(offset, true);
    }

    // Copies count bytes at offset; false (and nothing copied) when they are not all inside.
    bool copy(std::uint64_t offset, void* out, std::uint64_t count) const {
        if (!contains(offset, count))
            return false;
        if (count > 0)
            std::memcpy(out, data + offset, std::size_t(count));
        return true;
    }

    // The bytes in place, when they are all inside.
    std::optional<std::span<const std::uint8_t>> bytes(std::uint64_t offset, std::uint64_t count) const {
        if (!contains(offset, count))
            return std::nullopt;
        return std::span<const std::uint8_t>(data + offset, std::size_t(count));
    }
    std::span<const std::uint8_t> all() const { return {data, std::size_t(length)}; }

    // Whether the bytes at offset are exactly these (a signature, a tag).
    bool holds(std::uint64_t offset, std::string_view expected) const {
        return contains(offset, expected.size()) &&
               (expected.empty() || std::memcmp(data + offset, expected.data(), expected.size()) == 0);
    }

private:
    template <typename Number> std::optional<Number> number(std::uint64_t offset, bool bigEndian) const {
        std::uint8_t bytes[sizeof(Number)];
        if (!copy(offset, bytes, sizeof bytes))
            return std::nullopt;
        Number value = 0;
        for (std::size_t i = 0; i < sizeof(Number); ++i) {
            const std::size_t at = bigEndian ? i : sizeof(Number) - 1 - i;
            value = Number((value << 8) | bytes[at]);
        }
        return value;
    }

    const std::uint8_t* data = nullptr;
    std::uint64_t length = 0;
};

// Reads a view front to back. A read that does not fit gives none and leaves the position
// where it was, so a caller can tell what failed and where.
class ByteCursor {
public:
    explicit ByteCursor(ByteView view) : view(view) {}

    std::uint64_t position() const { return at; }
    std::uint64_t remaining() const { return view.size() - at; }
    bool atEnd() const { return at == view.size(); }

    std::optional<std::uint8_t> u8() { return advance(view.u8(at), 1); }
    std::optional<std::uint16_t> u16le() { return advance(view.u16le(at), 2); }
    std::optional<std::uint32_t> u32le() { return advance(view.u32le(at), 4); }
    std::optional<std::uint64_t> u64le() { return advance(view.u64le(at), 8); }
    std::optional<std::uint16_t> u16be() { return advance(view.u16be(at), 2); }
    std::optional<std::uint32_t> u32be() { return advance(view.u32be(at), 4); }
    std::optional<std::uint64_t> u64be() { return advance(view.u64be(at), 8); }

    // The next count bytes as a view.
    std::optional<ByteView> take(std::uint64_t count) { return advance(view.sub(at, count), count); }
    bool skip(std::uint64_t count) { return take(count).has_value(); }

private:
    template <typename Value> std::optional<Value> advance(std::optional<Value> value, std::uint64_t count) {
        if (value)
            at += count;
        return value;
    }

    ByteView view;
    std::uint64_t at = 0;
};

// The bytes of a QByteArray, valid while it lives unchanged.
inline ByteView viewOf(const QByteArray& bytes) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::uint64_t(bytes.size()));
}

} // namespace zv
