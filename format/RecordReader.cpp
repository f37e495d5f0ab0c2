#include "RecordReader.h"

#include "catalogue/TextSource.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// How long a sequential device (a pipe, a socket) may keep us waiting for more bytes.
constexpr int kReadWaitMs = 30000;
// The first block for a device that cannot tell its size; it doubles as bytes come.
constexpr std::size_t kFirstStreamBlock = std::size_t{64} * 1024;

std::optional<HeldFile> heldFileOf(QIODevice& device, const QString& name) {
    auto* const file = qobject_cast<QFile*>(&device);
    if (!file || file->handle() < 0)
        return std::nullopt;
    return HeldFile::FromDescriptor(file->handle(), name.isEmpty() ? file->fileName() : name);
}

} // namespace

RecordReader::RecordReader(QIODevice& device, const QString& name) : device(device) {
    if (std::optional<HeldFile> held = heldFileOf(device, name)) {
        base = std::uint64_t(std::max<qint64>(0, device.pos()));
        total = std::max<std::int64_t>(0, std::int64_t(held->size()) - std::int64_t(base));
        ownSource = std::make_unique<TextSource>(std::move(*held));
        file = ownSource->heldFile();
    } else {
        ownSource = std::make_unique<TextSource>();
        if (!device.isSequential())
            total = std::max<std::int64_t>(0, device.size() - device.pos());
    }
    textSource = ownSource.get();
}

bool RecordReader::readMore(std::size_t wanted) {
    return file ? readMoreOfFile(wanted) : readMoreOfStream(wanted);
}

// The bytes not yet parsed move to the front of the buffer and the rest of it is filled from the
// file: one buffer serves the whole file, as for a plain copy.
bool RecordReader::readMoreOfFile(std::size_t wanted) {
    const std::size_t kept = available();
    if (kept > 0)
        std::memmove(buffer.data(), buffer.data() + (position - windowStart), kept);
    windowStart = position;
    filled = kept;
    const std::size_t size = std::max(kChunkSize, kept + wanted);
    if (buffer.size() < size)
        buffer.resize(size);
    windowBytes = buffer.data();
    const std::int64_t leftInFile = total - std::int64_t(windowStart + filled);
    if (leftInFile <= 0)
        return false;
    const std::size_t count = std::min<std::size_t>(buffer.size() - filled, std::size_t(leftInFile));
    file->readAtUnchecked(base + windowStart + filled, buffer.data() + filled, count);
    filled += count;
    return true;
}

// A stream's bytes all stay: its long texts are read from them later.
bool RecordReader::readMoreOfStream(std::size_t wanted) {
    MemoryBlock& block = textSource->streamBytes();
    if (filled == block.size()) {
        std::size_t size = std::max({kFirstStreamBlock, block.size() * 2, filled + wanted});
        if (total >= 0)
            size = std::min(size, std::max<std::size_t>(std::size_t(total), 1));
        if (size <= block.size())
            return false;
        // A stream that never ends is kept only up to what a file may hold.
        if (block.size() >= kCatalogueByteLimit)
            throwTooLarge();
        size = std::size_t(std::min<std::uint64_t>(size, kCatalogueByteLimit));
        block.grow(size, filled);
        windowBytes = block.data();
    }
    for (;;) {
        const std::size_t room = std::min(block.size() - filled, kChunkSize);
        const qint64 got = device.read(block.data() + filled, qint64(room));
        if (got < 0)
            throw ZVError(QCoreApplication::translate("Catalogue", "File cannot be read at byte %1: %2")
                              .arg(std::int64_t(filled))
                              .arg(device.errorString()));
        if (got > 0) {
            filled += std::size_t(got);
            textSource->setStreamSize(filled);
            return true;
        }
        if (!device.isSequential() || !device.waitForReadyRead(kReadWaitMs))
            return false;
    }
}

QString RecordReader::where() const {
    return recordNumber == 0 ? QCoreApplication::translate("Catalogue", "the header")
                             : QCoreApplication::translate("Catalogue", "record %1").arg(recordNumber);
}

void RecordReader::throwEndsEarly() const {
    throw ZVError(QCoreApplication::translate("Catalogue", "File is damaged: %1 ends early at byte %2")
                      .arg(where())
                      .arg(std::int64_t(windowStart + filled)));
}

void RecordReader::readUpToAvailable(std::size_t count) {
    while (available() < count)
        if (!readMore(count - available()))
            throwEndsEarly();
}

void RecordReader::throwTooLarge() {
    throw ZVError(QCoreApplication::translate("Catalogue", "File too large (more than %1 MiB)")
                      .arg(kCatalogueByteLimit >> 20));
}

void RecordReader::checkUnchanged() const {
    textSource->checkUnchanged();
}

void RecordReader::refuseLength(std::int32_t length, std::size_t lengthAt) const {
    if (length < 0)
        throw ZVError(QCoreApplication::translate(
                          "Catalogue", "File is damaged: %1 has a negative text length (%2) at byte %3")
                          .arg(where())
                          .arg(length)
                          .arg(std::int64_t(lengthAt)));
    throw ZVError(QCoreApplication::translate("Catalogue",
                                              "File is damaged: %1 has a text of %2 bytes at byte %3, "
                                              "but only %4 bytes follow")
                      .arg(where())
                      .arg(length)
                      .arg(std::int64_t(lengthAt))
                      .arg(bytesLeft()));
}

std::string_view RecordReader::readUpTo(std::size_t count) {
    while (available() < count && readMore(count - available())) {
    }
    const std::size_t part = std::min(count, available());
    const auto bytes = window().bytes(position - windowStart, part);
    position += part;
    return bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), part) : std::string_view();
}

} // namespace zv
