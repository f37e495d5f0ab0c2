#pragma once

#include "catalogue/Text.h"
#include "platform/ByteView.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QIODevice;

namespace zv {

class HeldFile;
class TextSource;

// The most bytes a catalogue may hold, a file or a stream: above twice a catalogue of a million
// titles, and a bound on what a stream that never ends makes us keep.
constexpr std::uint64_t kCatalogueByteLimit = std::uint64_t(4) << 30;
// The most titles a stream may hold, whose size cannot tell whether its count is true.
constexpr std::int32_t kStreamRecordLimit = 1'000'000;

// Bounded reads of a catalogue file, record by record as its bytes come. A regular file is read
// in pieces into one reused buffer and stays held open for the long texts, which are passed over
// and read later by their place; any other device (a pipe, a buffer) cannot be read again, so its
// bytes are kept as they come. Every read is checked against what is left, and a damaged file is
// refused with the record and the byte offset.
class RecordReader {
    // (Defined first: the reads below deduce their type from it.)
    // The bytes read and not yet passed: offsets count from windowStart.
    ByteView window() const { return ByteView(reinterpret_cast<const std::uint8_t*>(windowBytes), filled); }
    // What read gives from the window at the position, once the window holds count bytes there;
    // throws when the device ends first.
    template <typename Read> auto readFromWindow(std::size_t count, const Read& read) {
        for (;;) {
            if (position >= windowStart)
                if (const auto value = read(window(), position - windowStart)) {
                    position += count;
                    return *value;
                }
            readUpToAvailable(count);
        }
    }

public:
    static constexpr std::size_t kChunkSize = 4 << 20;

    // name is the file's for messages, where the device has forgotten it (a QFile opened from its
    // descriptor has no name).
    explicit RecordReader(QIODevice& device, const QString& name = {});

    // 0 while the header is read, else the 1-based number of the record being read (for messages).
    void setRecordNumber(std::int64_t number) { recordNumber = number; }
    // Bytes the device holds after those read, or -1 when it cannot tell (a pipe).
    std::int64_t bytesLeft() const { return total < 0 ? -1 : total - std::int64_t(position); }

    std::uint8_t readByte() {
        return readFromWindow(1, [](const ByteView& bytes, std::uint64_t at) { return bytes.u8(at); });
    }
    std::int32_t readInt32() {
        return std::int32_t(
            readFromWindow(4, [](const ByteView& bytes, std::uint64_t at) { return bytes.u32le(at); }));
    }
    // A length-prefixed text; length 0 gives an absent text. Valid until the next read.
    TextView readText() {
        const auto lengthAt = std::size_t(position);
        const std::int32_t length = readInt32();
        if (length == 0)
            return std::nullopt;
        checkLength(length, lengthAt);
        const auto count = std::size_t(length);
        return readFromWindow(count, [count](const ByteView& bytes, std::uint64_t at) {
            const auto text = bytes.bytes(at, count);
            return text ? std::optional(std::string_view(reinterpret_cast<const char*>(text->data()), count))
                        : std::nullopt;
        });
    }
    // A length-prefixed text left where it is: its place in the source, or nothing for length 0.
    std::optional<TextPlace> passText() {
        const auto lengthAt = std::size_t(position);
        const std::int32_t length = readInt32();
        if (length == 0)
            return std::nullopt;
        checkLength(length, lengthAt);
        // A file is read again at the text's place; a stream keeps the text's bytes.
        if (!file && !window().contains(position - windowStart, std::uint64_t(length)))
            readUpToAvailable(std::size_t(length));
        const TextPlace place{file ? base + position : position, std::uint32_t(length)};
        position += std::size_t(length);
        return place;
    }
    // Up to count bytes, fewer only at the end of the device. Valid until the next read.
    std::string_view readUpTo(std::size_t count);

    // What the long texts are read from; the catalogue takes it over once the file is known to be
    // a catalogue, while the reader goes on filling it.
    const TextSource* source() const { return textSource; }
    std::unique_ptr<TextSource> takeSource() { return std::move(ownSource); }
    // Throws ZVError when the file changed while it was read.
    void checkUnchanged() const;
    // The refusal of a catalogue of more than kCatalogueByteLimit bytes.
    [[noreturn]] static void throwTooLarge();

private:
    std::size_t available() const {
        const std::uint64_t end = windowStart + filled;
        return position < end ? std::size_t(end - position) : 0;
    }
    // Makes count bytes available at the position, or throws.
    void readUpToAvailable(std::size_t count);
    // Reads the next piece; false at the end of the device.
    bool readMore(std::size_t wanted);
    bool readMoreOfFile(std::size_t wanted);
    bool readMoreOfStream(std::size_t wanted);
    // A negative length, or one longer than what is left, is refused. From a pipe, whose length
    // is not known while it comes, a text too long is an early end.
    void checkLength(std::int32_t length, std::size_t lengthAt) const {
        if (length < 0 || (total >= 0 && std::int64_t(length) > bytesLeft()))
            refuseLength(length, lengthAt);
    }
    [[noreturn]] void refuseLength(std::int32_t length, std::size_t lengthAt) const;
    [[noreturn]] void throwEndsEarly() const;
    QString where() const;

    QIODevice& device;
    std::unique_ptr<TextSource> ownSource;
    TextSource* textSource = nullptr;
    const HeldFile* file = nullptr;
    // Where the file's catalogue begins (the device's position when reading began).
    std::uint64_t base = 0;
    // The bytes [windowStart, windowStart + filled) are in the window; positions count from base.
    std::vector<char> buffer;
    // The window's first byte: the buffer's for a file, the kept bytes' for a stream.
    const char* windowBytes = nullptr;
    std::uint64_t windowStart = 0;
    std::size_t filled = 0;
    std::uint64_t position = 0;
    // Bytes the device held when reading began; -1 when it cannot tell.
    std::int64_t total = -1;
    std::int64_t recordNumber = 0;
};

} // namespace zv
