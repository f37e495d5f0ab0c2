#pragma once

#include <cstddef>

namespace zv {

// One allocation of uninitialised bytes, for a whole file read into memory. A large block asks
// the system for huge pages: filling it then costs a page fault per 2 MB instead of per 4 KB.
// Throws std::bad_alloc when there is not enough memory.
class MemoryBlock {
public:
    MemoryBlock() = default;
    explicit MemoryBlock(std::size_t size);
    ~MemoryBlock();
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // Makes the block size bytes long, keeping its first `kept` bytes. A block of the system's
    // grows in place or is moved by the system, never copied: growing costs no second block.
    void grow(std::size_t size, std::size_t kept);

    char* data() const { return bytes; }
    std::size_t size() const { return length; }

private:
    void release();

    char* bytes = nullptr;
    std::size_t length = 0;
    bool fromSystem = false; // else from the C++ heap
};

} // namespace zv
