/*
 * Reads a catalogue's numbers and length-prefixed texts from a device into one memory block, and
 * writes them back in the same little-endian form. While reading, filled marks how far bytes have
 * come in and position how far they have been parsed. A file's block has its full size from the
 * start and is filled on demand; a pipe is read to its end before anything is parsed. While
 * writing, small pieces gather in a buffer, so the last of them reach the device only with a final
 * flush.
 */
#include "ByteStream.h"

#include "platform/Errors.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// How long a sequential device (a pipe, a socket) may keep us waiting for more bytes.
constexpr int kReadWaitMs = 30000;
// The first block for a device that cannot tell its size; it doubles as bytes come.
constexpr std::size_t kFirstPipeBlock = 64 * 1024;

// Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. Each byte is widened before its shift,
// as a top byte of 0x80 or more would not fit a signed int.
std::uint32_t littleEndian(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// A short write is followed by another for the rest, which either goes on or fails with the
// system's reason (a full disk); a device that takes nothing and says nothing fails too.
void writeToDevice(QIODevice& device, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const qint64 written = device.write(data + done, qint64(size - done));
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        QString reason = device.errorString();
        // Qt gives this text for a device that has set no error, so the byte counts tell more.
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = QStringLiteral("only %1 of %2 bytes could be written").arg(done).arg(size);
        throw ZVError(reason);
    }
}

} // namespace

RecordReader::RecordReader(QIODevice& device) : device(device) {
    if (device.isSequential()) {
        readWholePipe();
        return;
    }
    // Counted from the current position: a device of 1000 bytes already read to 100 leaves 900. A
    // negative result would become a huge size in the cast below, hence the 0.
    total = std::max<std::int64_t>(0, device.size() - device.pos());
    // This block is not replaced later, so the views that readText and readUpTo hand out stay
    // valid while further reads fill the rest.
    block = MemoryBlock(std::size_t(total));
}

void RecordReader::readWholePipe() {
    block = MemoryBlock(kFirstPipeBlock);
    do {
        // A full block must grow before the next read: readMore answers false when there is no
        // room, which would pass for the end of the pipe.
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
        // Nothing read means the end for a file, but for a pipe perhaps only that nothing has come
        // yet: it is waited for and tried again, and a wait without bytes ends the reading.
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
    // Taken before readInt32 moves on, so that the messages point at the length itself.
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
    // A length of 500 with 20 bytes left is refused here, where the message can still name both
    // numbers.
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

// An early end is no error here: a false from readMore just stops the loop, and the bytes that are
// there are returned, perhaps none.
std::string_view RecordReader::readUpTo(std::size_t count) {
    for (bool more = true; more && available() < count && total >= 0;)
        more = readMore();
    const std::string_view part(block.data() + position, std::min(count, available()));
    position += part.size();
    return part;
}

ByteSink::ByteSink(QIODevice& device) : device(device) {}

void ByteSink::writeBytes(std::string_view bytes) {
    // Earlier bytes leave first, which keeps the order: with 1,000,000 held, 100,000 more would
    // pass the limit of 1,048,576, so the buffer is emptied and then holds 100,000.
    if (buffer.size() + bytes.size() > kBufferSize)
        flush();
    // The buffer is empty here: with a piece this large, any byte held would have passed the limit
    // above.
    if (bytes.size() >= kBufferSize) {
        writeToDevice(device, bytes.data(), bytes.size());
        return;
    }
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

void ByteSink::writeByte(std::uint8_t value) {
    const char byte = char(value);
    writeBytes(std::string_view(&byte, 1));
}

void ByteSink::writeInt32(std::int32_t value) {
    // -2 becomes 0xfffffffe and goes out as fe ff ff ff, the order littleEndian reads.
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff),
                           char(bits >> 24 & 0xff)};
    writeBytes(std::string_view(bytes, 4));
}

void ByteSink::writeText(const TextView& text) {
    const std::size_t length = text ? text->size() : 0;
    // The length is stored as a signed 32-bit number, and readText refuses a negative one.
    if (length > std::size_t(INT32_MAX))
        throw ZVError(QStringLiteral("A text of %1 bytes is too long for a catalogue file").arg(length));
    writeInt32(std::int32_t(length));
    if (length > 0)
        writeBytes(*text);
}

void ByteSink::flush() {
    if (buffer.empty())
        return;
    writeToDevice(device, buffer.data(), buffer.size());
    // Reached only when the device took everything; a throw above leaves the bytes in the buffer.
    buffer.clear();
}

} // namespace zv
