#pragma once

#include "catalogue/Text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class QIODevice;

namespace zv {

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
