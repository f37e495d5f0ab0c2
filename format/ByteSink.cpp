#include "ByteSink.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QIODevice>

namespace zv {

namespace {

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
            reason = QCoreApplication::translate("Saving", "only %1 of %2 bytes could be written")
                         .arg(done)
                         .arg(size);
        throw ZVError(reason);
    }
}

} // namespace

ByteSink::ByteSink(QIODevice& device) : device(device) {}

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

void ByteSink::writeText(const TextView& text) {
    const std::size_t length = text ? text->size() : 0;
    if (length > std::size_t(INT32_MAX))
        throw ZVError(
            QCoreApplication::translate("Catalogue", "A text of %1 bytes is too long for a catalogue file")
                .arg(length));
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
