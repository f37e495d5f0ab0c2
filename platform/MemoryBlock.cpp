#include "MemoryBlock.h"

#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zv {

namespace {

// Below this the C library's heap serves as well as the system does.
constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

} // namespace

MemoryBlock::MemoryBlock(std::size_t size) : length(size) {
#ifdef __linux__
    if (size >= kHugePageSize) {
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        // Only advice: where the system has no huge pages to give, the block keeps small ones.
        madvise(block, size, MADV_HUGEPAGE);
        bytes = static_cast<char*>(block);
        fromSystem = true;
        return;
    }
#endif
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
#ifdef __linux__
    if (fromSystem) {
        void* moved = mremap(bytes, length, size, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        madvise(moved, size, MADV_HUGEPAGE);
        bytes = static_cast<char*>(moved);
        length = size;
        return;
    }
#endif
    MemoryBlock larger(size);
    if (kept > 0)
        std::memcpy(larger.data(), bytes, kept);
    *this = std::move(larger);
}

void MemoryBlock::release() {
#ifdef __linux__
    if (fromSystem) {
        munmap(bytes, length);
        bytes = nullptr;
        return;
    }
#endif
    delete[] bytes;
    bytes = nullptr;
}

} // namespace zv
