#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace zv {

// Read-only window on untrusted bytes. Every read is checked against the length first;
// offsets are 64-bit so that a 32-bit offset plus a 32-bit size cannot wrap.
class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::uint64_t size) : data(data), length(size) {}

    std::uint64_t size() const { return length; }

    bool contains(std::uint64_t start, std::uint64_t count) const {
        return start <= length && count <= length - start;
    }

    std::optional<std::uint8_t> u8(std::uint64_t offset) const {
        if (!contains(offset, 1))
            return std::nullopt;
        return data[offset];
    }

    std::optional<std::uint16_t> u16(std::uint64_t offset) const {
        std::uint8_t bytes[2];
        if (!copy(offset, bytes, sizeof bytes))
            return std::nullopt;
        return std::uint16_t(bytes[0] | (bytes[1] << 8));
    }

    std::optional<std::uint32_t> u32(std::uint64_t offset) const {
        std::uint8_t bytes[4];
        if (!copy(offset, bytes, sizeof bytes))
            return std::nullopt;
        return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
               (std::uint32_t(bytes[3]) << 24);
    }

    // Copies count bytes at offset; false (and nothing copied) when they are not all inside.
    bool copy(std::uint64_t offset, void* out, std::uint64_t count) const {
        if (!contains(offset, count))
            return false;
        if (count > 0)
            std::memcpy(out, data + offset, count);
        return true;
    }

    // The bytes in place, when they are all inside.
    std::optional<std::span<const std::uint8_t>> bytes(std::uint64_t offset, std::uint64_t count) const {
        if (!contains(offset, count))
            return std::nullopt;
        return std::span<const std::uint8_t>(data + offset, std::size_t(count));
    }

private:
    const std::uint8_t* data = nullptr;
    std::uint64_t length = 0;
};

} // namespace zv
