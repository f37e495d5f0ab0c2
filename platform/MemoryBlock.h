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

    char* data() const { return bytes; }
    std::size_t size() const { return length; }

private:
    void release();

    char* bytes = nullptr;
    std::size_t length = 0;
    bool fromSystem = false; // else from the C++ heap
};

} // namespace zv
