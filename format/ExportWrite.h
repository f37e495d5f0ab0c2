#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class QIODevice;
class QFileDevice;

namespace zv {

class ByteSink;

// Writes an export's bytes, in order, to its device. A file of our own just created (the
// temporary file of an atomic save, still empty) is written past the system's cache in large
// aligned blocks: the kernel neither clears fresh cache pages for it nor copies into them, which
// costs more than making the export, and the final sync finds little left. Any other device, or
// a file system that refuses such writes, is written through the cache with the disk asked to
// write behind. Throws ZVError with the system's reason when a write fails.
class ExportWriter {
public:
    explicit ExportWriter(QIODevice& device);
    ~ExportWriter();
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    void write(std::string_view bytes);
    // Writes what is held; the device's position is then at the end of what was written.
    void finish();

private:
    struct AlignedDelete {
        void operator()(char* block) const;
    };

    void writeBlock(std::size_t size);
    void writeBehind();

    QIODevice& device;
    QFileDevice* file = nullptr;
    // Writing past the cache: the block, its bytes held and the file's offset where it goes.
    std::unique_ptr<char[], AlignedDelete> block;
    std::size_t held = 0;
    std::uint64_t offset = 0;
    bool direct = false;
    // Writing through the cache.
    std::unique_ptr<ByteSink> sink;
    std::int64_t started = 0;
    std::int64_t waited = 0;
};

} // namespace zv
