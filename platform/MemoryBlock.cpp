#include "MemoryBlock.h"

#include "System.h"

#include <cstring>
#include <utility>

namespace zv {

namespace {

// Below this the C library's heap serves as well as the system does.
constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

} // namespace

MemoryBlock::MemoryBlock(std::size_t size) : length(size) {
    if (size >= kHugePageSize) {
        bytes = sys::allocatePages(size);
        fromSystem = bytes != nullptr;
        if (fromSystem)
            return;
    }
    bytes = new char[size];
}

MemoryBlock::~MemoryBlock() {
    release();
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), length(std::exchange(other.length, 0)),
      fromSystem(std::exchange(other.fromSystem, false)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
        release();
        bytes = std::exchange(other.bytes, nullptr);
        length = std::exchange(other.length, 0);
        fromSystem = std::exchange(other.fromSystem, false);
    }
    return *this;
}

void MemoryBlock::grow(std::size_t size, std::size_t kept) {
    if (fromSystem) {
        bytes = sys::resizePages(bytes, length, size);
        length = size;
        return;
    }
    MemoryBlock larger(size);
    if (kept > 0)
        std::memcpy(larger.data(), bytes, kept);
    *this = std::move(larger);
}

void MemoryBlock::release() {
    if (fromSystem) {
        sys::releasePages(bytes, length);
        bytes = nullptr;
        return;
    }
    delete[] bytes;
    bytes = nullptr;
}

} // namespace zv
