#include "RecordReader.h"

#include "platform/Errors.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// How long a sequential device (a pipe, a socket) may keep us waiting for more bytes.
constexpr int kReadWaitMs = 30000;
// The first block for a device that cannot tell its size; it doubles as bytes come.
constexpr std::size_t kFirstPipeBlock = std::size_t{64} * 1024;

std::uint32_t littleEndian(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

} // namespace

RecordReader::RecordReader(QIODevice& device) : device(device) {
    if (device.isSequential()) {
        readWholePipe();
        return;
    }
    total = std::max<std::int64_t>(0, device.size() - device.pos());
    block = MemoryBlock(std::size_t(total));
}

void RecordReader::readWholePipe() {
    block = MemoryBlock(kFirstPipeBlock);
    do {
        if (filled == block.size()) {
            MemoryBlock larger(block.size() * 2);
            std::memcpy(larger.data(), block.data(), filled);
            block = std::move(larger);
        }
    } while (readMore());
}

bool RecordReader::readMore() {
    for (;;) {
        const std::size_t room = std::min(block.size() - filled, kChunkSize);
        if (room == 0)
            return false;
        const qint64 got = device.read(block.data() + filled, qint64(room));
        if (got < 0)
            throw ZVError(QStringLiteral("File cannot be read at byte %1: %2")
                              .arg(std::int64_t(filled))
                              .arg(device.errorString()));
        if (got > 0) {
            filled += std::size_t(got);
            return true;
        }
        if (!device.isSequential() || !device.waitForReadyRead(kReadWaitMs))
            return false;
    }
}

QString RecordReader::where() const {
    return recordNumber == 0 ? QStringLiteral("the header") : QStringLiteral("record %1").arg(recordNumber);
}

void RecordReader::throwEndsEarly() const {
    throw ZVError(
        QStringLiteral("File is damaged: %1 ends early at byte %2").arg(where()).arg(std::int64_t(filled)));
}

void RecordReader::readUpToAvailable(std::size_t count) {
    // A pipe was read whole already; only a file is read on as needed.
    while (available() < count)
        if (total < 0 || !readMore())
            throwEndsEarly();
}

std::uint8_t RecordReader::readByte() {
    require(1);
    return static_cast<std::uint8_t>(block.data()[position++]);
}

std::int32_t RecordReader::readInt32() {
    require(4);
    unsigned char four[4];
    std::memcpy(four, block.data() + position, 4);
    position += 4;
    return static_cast<std::int32_t>(littleEndian(four));
}

TextView RecordReader::readText() {
    const std::size_t lengthAt = position;
    const std::int32_t length = readInt32();
    if (length == 0)
        return std::nullopt;
    if (length < 0)
        throw ZVError(QStringLiteral("File is damaged: %1 has a negative text length (%2) at byte %3")
                          .arg(where())
                          .arg(length)
                          .arg(std::int64_t(lengthAt)));
    // From a pipe, whose length was not known while it came, a text too long is an early end.
    const std::int64_t left = bytesLeft();
    if (left >= 0 && std::int64_t(length) > left)
        throw ZVError(QStringLiteral("File is damaged: %1 has a text of %2 bytes at byte %3, "
                                     "but only %4 bytes follow")
                          .arg(where())
                          .arg(length)
                          .arg(std::int64_t(lengthAt))
                          .arg(left));
    require(std::size_t(length));
    const std::string_view text(block.data() + position, std::size_t(length));
    position += std::size_t(length);
    return text;
}

std::string_view RecordReader::readUpTo(std::size_t count) {
    for (bool more = true; more && available() < count && total >= 0;)
        more = readMore();
    const std::string_view part(block.data() + position, std::min(count, available()));
    position += part.size();
    return part;
}

} // namespace zv
