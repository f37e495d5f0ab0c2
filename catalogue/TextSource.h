#pragma once

#include "platform/HeldFile.h"
#include "platform/MemoryBlock.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zv {

// Where the long texts of the records read from one file are read from: the file itself, held
// open, or, for a stream that cannot be read again (a pipe, a buffer), all of its bytes kept in
// memory as they came.
class TextSource {
public:
    explicit TextSource(HeldFile file) : file(std::move(file)) {}
    TextSource() = default;

    bool isFile() const { return file.has_value(); }
    const HeldFile* heldFile() const { return file ? &*file : nullptr; }
    // Throws ZVError when the file has changed since it was read.
    void checkUnchanged() const {
        if (file)
            file->checkUnchanged();
    }
    // Exactly size bytes at offset, or ZVError; checkUnchanged is the caller's.
    void readUnchecked(std::uint64_t offset, char* into, std::size_t size) const;
    // The same with the file's identity checked around the read.
    void read(std::uint64_t offset, char* into, std::size_t size) const {
        checkUnchanged();
        readUnchecked(offset, into, size);
        checkUnchanged();
    }
    // The file from now on; the caller has checked that it holds the same bytes.
    void replaceFile(HeldFile other) { file = std::move(other); }

    // The kept bytes of a stream: the reader appends to them as they come.
    MemoryBlock& streamBytes() { return bytes; }
    void setStreamSize(std::size_t size) { filled = size; }

private:
    std::optional<HeldFile> file;
    MemoryBlock bytes;
    std::size_t filled = 0;
};

} // namespace zv
