#pragma once

#include "platform/ByteView.h"
#include "platform/ReadableFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

// The largest menu executable the reader takes in: far above any real menu (a few hundred KB),
// yet room for the generated menus of the benchmarks (3000 entries of 30 titles: 100 MB).
constexpr std::uint64_t kMenuFileLimitMiB = 256;
constexpr std::uint64_t kMenuFileLimit = kMenuFileLimitMiB * 1024 * 1024;

// The open menu executable of one import: a copy of its bytes in memory. A copy rather than a
// mapping, so that another program shortening the file cannot pull pages away under the reader.
class MappedFile {
public:
    // Throws ReaderError with the reader's message when the file cannot be opened (also a FIFO,
    // a device or a folder, which are never waited on) or read.
    static std::unique_ptr<MappedFile> Open(const QString& path);
    // The whole of a file already open, with the same messages.
    static std::unique_ptr<MappedFile> Read(const ReadableFile& file);
    // Bytes read from elsewhere (a CD image).
    explicit MappedFile(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    ByteView view() const { return ByteView(bytes.data(), bytes.size()); }

private:
    std::vector<std::uint8_t> bytes;
};

} // namespace zv
