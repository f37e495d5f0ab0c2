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

// Bounded reads of a catalogue file: the rest of the device goes into one block as the records
// need it (a file in pieces just ahead of the parse, while they are still in the cache; a pipe
// whole, first). Every read is checked against what is left, and a damaged file is refused with
// the record and the byte offset. The records' texts refer into the block, which the catalogue
// takes over afterwards with takeBlock.
class RecordReader {
public:
    static constexpr std::size_t kChunkSize = 4 << 20;

    explicit RecordReader(QIODevice& device);

    // 0 while the header is read, else the 1-based number of the record being read (for messages).
    void setRecordNumber(std::int64_t number) { recordNumber = number; }
    // Bytes the device holds after those read, or -1 when it cannot tell (a pipe).
    std::int64_t bytesLeft() const { return total < 0 ? -1 : total - std::int64_t(position); }

    std::uint8_t readByte();
    std::int32_t readInt32();
    // A length-prefixed text as a range of the block; length 0 gives an absent text.
    TextView readText();
    // Up to count bytes, fewer only at the end of the device.
    std::string_view readUpTo(std::size_t count);

    // The block with every byte read; the texts handed out stay where they are.
    MemoryBlock takeBlock() { return std::move(block); }

private:
    std::size_t available() const { return filled - position; }
    // Makes count bytes available, or throws.
    void require(std::size_t count) {
        if (available() < count)
            readUpToAvailable(count);
    }
    void readUpToAvailable(std::size_t count);
    // Reads the next piece into the block; false at the end of the device.
    bool readMore();
    void readWholePipe();
    [[noreturn]] void throwEndsEarly() const;
    QString where() const;

    QIODevice& device;
    MemoryBlock block;
    std::size_t position = 0;
    std::size_t filled = 0;
    // Bytes the device held when reading began; -1 when it cannot tell.
    std::int64_t total = -1;
    std::int64_t recordNumber = 0;
};

} // namespace zv
