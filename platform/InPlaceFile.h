#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

class QFileDevice;

namespace zv {

// What the in-place road does to the file it overwrites, one call per system step, so that a
// test can make any of them fail. Each throws ZVError with the system's reason.
class InPlaceFile {
public:
    virtual ~InPlaceFile() = default;
    // Makes the file system hold size bytes for the file (a full disk fails here).
    virtual void reserve(qint64 size) = 0;
    // Writes some of the bytes at offset; returns how many (at least one).
    virtual qint64 write(qint64 offset, const char* bytes, qint64 size) = 0;
    virtual void truncate(qint64 size) = 0;
    // Has the system write the file to disk.
    virtual void sync() = 0;
};

// The steps as the system does them, on target (open for writing).
std::unique_ptr<InPlaceFile> systemInPlaceFile(QFileDevice& target);

// What every in-place write does its steps through, given its own file: tests wrap that in one
// whose steps fail. An empty maker (the default) leaves it as it is.
using InPlaceFileMaker = std::function<std::unique_ptr<InPlaceFile>(std::unique_ptr<InPlaceFile> own)>;
void setInPlaceFileMaker(InPlaceFileMaker maker);

// The file the in-place road does its steps through: own, through the maker when one is set.
std::unique_ptr<InPlaceFile> throughMaker(std::unique_ptr<InPlaceFile> own);

} // namespace zv
