#include "ByteStream.h"

#include "platform/Errors.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// How long a sequential device (a pipe, a socket) may keep us waiting for more bytes.
constexpr int kReadWaitMs = 30000;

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
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = QStringLiteral("only %1 of %2 bytes could be written").arg(done).arg(size);
        throw ZVError(reason);
    }
}

} // namespace

RecordReader::RecordReader(QIODevice& device) : device(device), buffer(kChunkSize) {
    if (!device.isSequential())
        total = std::max<std::int64_t>(0, device.size() - device.pos());
}

QString RecordReader::where() const {
    return recordNumber == 0 ? QStringLiteral("the header") : QStringLiteral("record %1").arg(recordNumber);
}

void RecordReader::throwEndsEarly() const {
    throw ZVError(QStringLiteral("File is damaged: %1 ends early at byte %2")
                      .arg(where())
                      .arg(consumed + std::int64_t(available())));
}

bool RecordReader::refill() {
    if (position > 0) {
        std::memmove(buffer.data(), buffer.data() + position, available());
        filled -= position;
        position = 0;
    }
    while (filled < buffer.size()) {
        const qint64 got = device.read(buffer.data() + filled, qint64(buffer.size() - filled));
        if (got < 0)
            throw ZVError(QStringLiteral("File cannot be read at byte %1: %2")
                              .arg(consumed + std::int64_t(available()))
                              .arg(device.errorString()));
        if (got > 0) {
            filled += std::size_t(got);
            return true;
        }
        if (!device.isSequential() || !device.waitForReadyRead(kReadWaitMs))
            return false;
    }
    return true;
}

void RecordReader::require(std::size_t count) {
    while (available() < count)
        if (!refill())
            throwEndsEarly();
}

void RecordReader::consume(char* out, std::size_t count) {
    std::memcpy(out, buffer.data() + position, count);
    position += count;
    consumed += std::int64_t(count);
}

std::uint8_t RecordReader::readByte() {
    require(1);
    char byte = 0;
    consume(&byte, 1);
    return static_cast<std::uint8_t>(byte);
}

std::int32_t RecordReader::readInt32() {
    require(4);
    unsigned char bytes[4];
    consume(reinterpret_cast<char*>(bytes), 4);
    return static_cast<std::int32_t>(littleEndian(bytes));
}

Text RecordReader::readText() {
    const std::int64_t lengthAt = consumed;
    const std::int32_t length = readInt32();
    if (length == 0)
        return std::nullopt;
    if (length < 0)
        throw ZVError(QStringLiteral("File is damaged: %1 has a negative text length (%2) at byte %3")
                          .arg(where())
                          .arg(length)
                          .arg(lengthAt));
    const std::int64_t left = bytesLeft();
    if (left >= 0 && std::int64_t(length) > left)
        throw ZVError(QStringLiteral("File is damaged: %1 has a text of %2 bytes at byte %3, "
                                     "but only %4 bytes follow")
                          .arg(where())
                          .arg(length)
                          .arg(lengthAt)
                          .arg(left));
    std::string text;
    // Only a length the file is known to hold is reserved; from a pipe the text grows as bytes come.
    if (left >= 0)
        text.reserve(std::size_t(length));
    std::size_t missing = std::size_t(length);
    while (missing > 0) {
        if (available() == 0 && !refill())
            throwEndsEarly();
        const std::size_t piece = std::min(missing, available());
        text.append(buffer.data() + position, piece);
        position += piece;
        consumed += std::int64_t(piece);
        missing -= piece;
    }
    return text;
}

std::string RecordReader::readUpTo(std::size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
        if (available() == 0 && !refill())
            break;
        const std::size_t piece = std::min(count - bytes.size(), available());
        bytes.append(buffer.data() + position, piece);
        position += piece;
        consumed += std::int64_t(piece);
    }
    return bytes;
}

ByteSink::ByteSink(QIODevice& device) : device(device) {
    buffer.reserve(kBufferSize);
}

void ByteSink::writeBytes(std::string_view bytes) {
    if (buffer.size() + bytes.size() > kBufferSize)
        flush();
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
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff),
                           char(bits >> 24 & 0xff)};
    writeBytes(std::string_view(bytes, 4));
}

void ByteSink::writeText(const Text& text) {
    const std::size_t length = text ? text->size() : 0;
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
    buffer.clear();
}

} // namespace zv
