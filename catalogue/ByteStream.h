#pragma once

#include "catalogue/Database.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class QIODevice;

namespace zv {

// Bounded, buffered reads of a catalogue file: every read is checked against what the device
// still holds, and a damaged file is refused with the record and the byte offset.
class RecordReader {
public:
    static constexpr std::size_t kChunkSize = 1 << 20;

    explicit RecordReader(QIODevice& device);

    // 0 while the header is read, else the 1-based number of the record being read (for messages).
    void setRecordNumber(std::int64_t number) { recordNumber = number; }
    // Bytes consumed since the reader was made.
    std::int64_t offset() const { return consumed; }
    // Bytes the device still holds, or -1 when it cannot tell (a pipe).
    std::int64_t bytesLeft() const { return total < 0 ? -1 : total - consumed; }

    std::uint8_t readByte();
    std::int32_t readInt32();
    // A length-prefixed text; length 0 gives an absent text.
    Text readText();
    // Up to count bytes, fewer only at the end of the device.
    std::string readUpTo(std::size_t count);

private:
    std::size_t available() const { return filled - position; }
    // Makes count bytes (count <= kChunkSize) available, or throws.
    void require(std::size_t count);
    // Reads more bytes behind those still buffered; false at the end of the device.
    bool refill();
    void consume(char* out, std::size_t count);
    [[noreturn]] void throwEndsEarly() const;
    QString where() const;

    QIODevice& device;
    std::vector<char> buffer;
    std::size_t position = 0;
    std::size_t filled = 0;
    std::int64_t consumed = 0;
    // Bytes the device holds from where reading began; -1 when the device cannot tell.
    std::int64_t total = -1;
    std::int64_t recordNumber = 0;
};

// Buffered writes; a failing or short write throws ZVError with the device's reason.
class ByteSink {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    explicit ByteSink(QIODevice& device);

    void writeBytes(std::string_view bytes);
    void writeByte(std::uint8_t value);
    void writeInt32(std::int32_t value);
    // A length-prefixed text; absent and empty both give length 0.
    void writeText(const Text& text);
    // Hands the buffered bytes to the device; callers must call it before they finish.
    void flush();

private:
    QIODevice& device;
    std::vector<char> buffer;
};

} // namespace zv
