#pragma once

#include "ReadableFile.h"

#include <QString>
#include <cstdint>
#include <memory>

class QFile;

namespace zv {

// A file opened for reading without ever waiting on it: a FIFO, a character device or a folder is
// refused before anything reads it (opening a FIFO for reading blocks until a writer comes).
// Reads are exact: every byte asked for, or a failure, never bytes made up past the end.
class RegularFile : public ReadableFile {
public:
    // What may be opened: regular files, or also block devices (where a drive is meant).
    enum class Accept { RegularOnly, RegularOrBlockDevice };
    enum class Refusal { None, CannotOpen, NotRegular };

    struct Opened {
        std::unique_ptr<RegularFile> file;
        Refusal refusal = Refusal::None;
    };
    static Opened Open(const QString& path, Accept accept = Accept::RegularOnly);

    ~RegularFile() override;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The size when opened; a block device's as the system reports it.
    std::uint64_t size() const override { return bytes; }
    bool isBlockDevice() const { return blockDevice; }
    // Reads exactly count bytes at offset; false when the file does not hold them all now.
    bool readAt(std::uint64_t offset, void* out, std::uint64_t count) const override;
    int readError() const override { return lastError; }

private:
    RegularFile(int descriptor, std::uint64_t size, bool blockDevice)
        : descriptor(descriptor), bytes(size), blockDevice(blockDevice) {}

    int descriptor;
    std::uint64_t bytes;
    bool blockDevice;
    mutable int lastError = 0;
};

// Opens path into file for reading as RegularFile::Open does: a regular file only, never waited
// on; the file then owns the descriptor. When it cannot be opened, reason (if given) receives
// the system's reason.
RegularFile::Refusal OpenRegularFile(QFile& file, const QString& path, QString* reason = nullptr);

} // namespace zv
