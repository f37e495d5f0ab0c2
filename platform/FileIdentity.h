#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QFile;

namespace zv {

// What tells one state of a file from another: which file it is (device and inode, so that
// links to it are the same file), its size, its modification time and its change time. A program
// can set the modification time back after a rewrite (cp -p, touch -r); the change time it
// cannot, so any write, and any rename over the file, changes the identity.
//
// The link count is kept beside it but is no part of equality: every change of it changes the
// change time already. It tells what a changed change time of an open file means instead: a name
// taken from the file (renamed over, removed) leaves its bytes as they were, a write does not.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t links = 0;

    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
    }
};

// The identity of the file at path, links followed; none when nothing is there.
std::optional<FileIdentity> FileIdentityOf(const QString& path);
// The identity of an open file, as it is now.
std::optional<FileIdentity> FileIdentityOf(const QFile& file);
// The identity of the file open as the system's descriptor.
std::optional<FileIdentity> FileIdentityOf(int descriptor);

// Whether the open file that had the identity then still holds the bytes it held: the same
// identity, or one whose only change is a name taken from it (its change time moved and its link
// count fell; size and modification time as they were). A file renamed over, the way programs
// save, stays readable as it was.
bool HoldsSameBytes(const FileIdentity& then, const FileIdentity& now);

// Whether two paths name one existing file (the same device and inode, links followed).
bool IsSameFile(const QString& first, const QString& second);

} // namespace zv
