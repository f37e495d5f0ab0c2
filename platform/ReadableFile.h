#pragma once

#include <cstdint>

namespace zv {

// An open file as the readers of untrusted bytes see it: its size and exact reads. The readers
// take it rather than a path, so that one descriptor serves from the first look to the last read,
// and a test can put a file that fails in its place.
class ReadableFile {
public:
    ReadableFile() = default;
    virtual ~ReadableFile() = default;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size when opened.
    virtual std::uint64_t size() const = 0;
    // Reads exactly count bytes at offset; false when the file does not hold them all now.
    virtual bool readAt(std::uint64_t offset, void* out, std::uint64_t count) const = 0;
    // Why the last read that failed did: the system's error number, or 0 when the file ended
    // before the bytes asked for.
    virtual int readError() const = 0;
};

} // namespace zv
