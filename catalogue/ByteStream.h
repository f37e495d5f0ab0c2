#pragma once

#include "catalogue/Database.h"
#include "platform/MemoryBlock.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class QIODevice;

namespace zv {

// The rest of a device read into one block: the whole of a file in one read, a pipe as its bytes
// come. A read that fails keeps what came before it and the reason.
struct DeviceBytes {
    MemoryBlock block;
    std::size_t size = 0;
    // False for a pipe: how many bytes would come was not known while they came.
    bool sizeKnown = true;
    std::optional<QString> readError;
};
DeviceBytes ReadWholeDevice(QIODevice& device);

// Bounded reads of a catalogue file held in memory: every read is checked against what is left,
// and a damaged file is refused with the record and the byte offset.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes);
    // The bytes of a device: its read error is told instead of an early end, and from a pipe a
    // text longer than what came is an early end too.
    explicit RecordReader(const DeviceBytes& read);

    // 0 while the header is read, else the 1-based number of the record being read (for messages).
    void setRecordNumber(std::int64_t number) { recordNumber = number; }
    std::int64_t bytesLeft() const { return std::int64_t(bytes.size() - position); }

    std::uint8_t readByte();
    std::int32_t readInt32();
    // A length-prefixed text as a range of the bytes; length 0 gives an absent text.
    TextView readText();
    // Up to count bytes, fewer only at the end.
    std::string_view readUpTo(std::size_t count);

private:
    // Makes sure count bytes are left, or throws.
    void require(std::size_t count) const;
    [[noreturn]] void throwEndsEarly() const;
    QString where() const;

    std::string_view bytes;
    std::size_t position = 0;
    bool sizeKnown = true;
    std::optional<QString> readError;
    std::int64_t recordNumber = 0;
};

// Buffered writes; a failing or short write throws ZVError with the device's reason. The buffer
// grows with what is written, up to kBufferSize: a small file costs a small buffer.
class ByteSink {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    explicit ByteSink(QIODevice& device);

    void writeBytes(std::string_view bytes);
    void writeByte(std::uint8_t value);
    void writeInt32(std::int32_t value);
    // A length-prefixed text; absent and empty both give length 0.
    void writeText(const TextView& text);
    // Hands the buffered bytes to the device; callers must call it before they finish.
    void flush();

private:
    QIODevice& device;
    std::vector<char> buffer;
};

} // namespace zv
