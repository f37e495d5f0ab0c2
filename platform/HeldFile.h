#pragma once

#include "FileIdentity.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zv {

// A regular file held open for reads by offset, with the identity it had when it was taken
// (FileIdentity). Another program that replaces the file whole leaves our inode readable; one
// that rewrites or shortens it in place, even with its modification time set back, is noticed
// before a read, and the read fails with a message that names the file. Never a mapping: a mapped file that
// shrinks kills the process.
class HeldFile {
public:
    // A file of its own for the descriptor's file (the caller keeps the descriptor), or nothing
    // when that is no regular file (a pipe, a device). Throws ZVError when it cannot be held.
    static std::optional<HeldFile> FromDescriptor(int descriptor, const QString& name);

    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile();

    const QString& name() const { return fileName; }
    std::uint64_t size() const { return std::uint64_t(identity.size); }
    // Whether path leads to this file (the same device and inode), links followed.
    bool isFileAt(const QString& path) const;
    // Throws ZVError when the file is no longer as it was taken.
    void checkUnchanged() const;
    // Exactly size bytes from offset into `into`, or ZVError (the file changed, ended early, or
    // the system failed the read). The identity is checked before and after.
    void readAt(std::uint64_t offset, char* into, std::size_t size) const;
    // The same without the identity checks, for a caller that checks once around many reads.
    void readAtUnchecked(std::uint64_t offset, char* into, std::size_t size) const;

private:
    HeldFile(int descriptor, const QString& name, const FileIdentity& identity);

    int descriptor = -1;
    QString fileName;
    FileIdentity identity;
};

} // namespace zv
