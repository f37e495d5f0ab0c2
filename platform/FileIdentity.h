#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QFile;

namespace zv {

// What tells one state of a file from another: which file it is (device and inode, so that
// links to it are the same file) and its size and modification time. Another program that writes
// the file, or replaces it by renaming a new one over it, changes the identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at path, links followed; none when nothing is there.
std::optional<FileIdentity> FileIdentityOf(const QString& path);
// The identity of an open file, as it is now.
std::optional<FileIdentity> FileIdentityOf(const QFile& file);
#ifndef _WIN32
std::optional<FileIdentity> FileIdentityOf(int descriptor);
#endif

// Whether two paths name one existing file (the same device and inode, links followed).
bool IsSameFile(const QString& first, const QString& second);

} // namespace zv
