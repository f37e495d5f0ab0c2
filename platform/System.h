#pragma once

#include "FileIdentity.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the platform's files ask of the operating system, and nothing else: each system has its
// own implementation (System_unix.cpp), which the build chooses. The rest of platform/ is
// written over these calls only. A failing call leaves the system's error number for
// lastError(); systemReason() (FileBytes.h) gives its text.
namespace zv::sys {

// An open file as the system numbers it (the number QFile::handle() gives); -1 for none.
using Descriptor = int;
constexpr Descriptor kNoDescriptor = -1;
constexpr Descriptor kStandardInput = 0;

// The error number of the last call that failed.
int lastError();
// Error numbers the callers tell apart.
bool isNotFound(int error);
bool isInterrupted(int error);

enum class Kind { Regular, BlockDevice, Folder, Other };

struct Status {
    Kind kind = Kind::Other;
    FileIdentity identity;
};

// What is at path, links followed; none when nothing is there or it cannot be looked at.
std::optional<Status> statusOf(const QString& path);
std::optional<Status> statusOf(Descriptor descriptor);

// Opens path for reading (or reading and writing) without waiting on it: a FIFO opened so
// neither blocks nor becomes our terminal. Not inherited by child processes.
Descriptor openWithoutWaiting(const QString& path, bool forWriting = false);
Descriptor openFolder(const QString& path);
// A second descriptor of the same open file, not inherited by child processes.
Descriptor duplicate(Descriptor descriptor);
void close(Descriptor descriptor);

// Bytes read into `into` (fewer than size only at the end of the file or on a signal), 0 at the
// end, -1 on failure; the file's position does not move.
std::int64_t readAt(Descriptor descriptor, std::uint64_t offset, char* into, std::size_t size);
// The largest offset a read can be asked at.
std::uint64_t largestOffset();
// A block device's size as the system reports it.
std::uint64_t blockDeviceSize(Descriptor descriptor);

// Makes the file system hold size bytes for the file; 0, or the error number (a full disk).
int preallocate(Descriptor descriptor, std::int64_t size);
// Has the system write the file (or a folder's entries) to disk; false on failure.
bool sync(Descriptor descriptor);
// Whether a sync that failed with error means only that this file system cannot sync a folder.
bool isSyncUnsupported(int error);

// Has the disk start writing a range of the file's bytes written so far; false where it cannot
// (a pipe, or a system without the call), and asking again is then no use.
bool startWriting(Descriptor descriptor, std::int64_t offset, std::int64_t size);
// Waits until a range started so is on the disk.
void waitWritten(Descriptor descriptor, std::int64_t offset, std::int64_t size);

// What the memory, the offset and the size of a direct write are multiples of.
constexpr std::size_t kDirectWriteAlignment = 4096;
// Has the file's writes go to the disk straight from the caller's memory, past the system's cache
// (or through it again); false where the file system or the system cannot.
bool writeDirectly(Descriptor descriptor, bool direct);
// Whether a write failed with error only because it was direct and not aligned as that file wants.
bool isMisalignedWrite(int error);

enum class Lock { Taken, Busy, NeedsWriting, NoLocks, Failed };
// Tries once to take the exclusive writer's lock of the open file; the lock goes with the last
// descriptor of that open file, or with the process.
Lock tryLockExclusive(Descriptor descriptor);
void unlock(Descriptor descriptor);

// Memory straight from the system for a large block, in huge pages where the system gives them;
// nullptr where it has no such way (the caller then takes the C++ heap's).
char* allocatePages(std::size_t size);
// Pages of allocatePages made newSize bytes long, moved by the system where they cannot grow in
// place, never copied by us; throws std::bad_alloc.
char* resizePages(char* pages, std::size_t oldSize, std::size_t newSize);
void releasePages(char* pages, std::size_t size);

bool isTerminal(Descriptor descriptor);

// The calls of the kept indexes' cache (catalogue/IndexCache.cpp). Paths are the system's bytes
// (QFile::encodeName): the writer's process uses them where it may use no Qt.

// The wall clock in ns since 1970.
std::int64_t nowNs();
// Opens for reading, without waiting, a regular file of our own that path names itself (no link
// followed); its size in size. kNoDescriptor otherwise.
Descriptor openOwnFile(const std::string& path, std::uint64_t& size);
// Creates a new file at path that only we may read and write; kNoDescriptor when it exists or
// cannot be made.
Descriptor createPrivateFile(const std::string& path);
// Bytes written from data at offset (fewer on a signal or a full disk), -1 on failure.
std::int64_t writeAt(Descriptor descriptor, std::uint64_t offset, const char* data, std::size_t size);
bool renameFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);
// Sets the file's modification time to now (links not followed).
void touchFile(const std::string& path);

// A regular file in a folder: its name, modification time and size.
struct FolderFile {
    std::string name;
    std::int64_t modifiedNs;
    std::uint64_t size;
};
std::vector<FolderFile> regularFilesIn(const std::string& folder);

// Runs work in a process of its own that nobody waits for, while this one goes on at once: it
// holds a copy of our memory as it is now, none of our descriptors (no lock of ours, no pipe a
// reader waits to see closed), and ends when work returns. False when it could not be started.
bool runDetached(const std::function<void()>& work);

} // namespace zv::sys
