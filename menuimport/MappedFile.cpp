#include "MappedFile.h"

#include <QFile>
#include <QFileInfo>
#include <new>

namespace zv {

namespace {

ReaderMessage openFailure() {
    return {QStringLiteral("Unable to open file"), QStringLiteral("File Error")};
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const QString& path, ReaderMessage& failure) {
    QFile file(path);
    // QFile opens a directory on some platforms; it is no file to read all the same.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        failure = openFailure();
        return nullptr;
    }
    const qint64 fileSize = file.size();
    // A zero-byte file has nothing to show (a mapping of it cannot be made either).
    if (fileSize <= 0) {
        failure = {QStringLiteral("Unable to create memory mapping"), QStringLiteral("Map Error")};
        return nullptr;
    }
    if (std::uint64_t(fileSize) > kMenuFileLimit) {
        failure = {QStringLiteral("File too large (more than %1 MiB)").arg(kMenuFileLimitMiB),
                   QStringLiteral("File Error")};
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(fileSize));
    } catch (const std::bad_alloc&) {
        failure = {QStringLiteral("Not enough memory"), QStringLiteral("Memory Error")};
        return nullptr;
    }
    // A file shortened since its size was taken gives fewer bytes: those are the file now.
    qint64 filled = 0;
    while (filled < fileSize) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + filled, fileSize - filled);
        if (got < 0) {
            failure = {QStringLiteral("Unable to read file"), QStringLiteral("File Error")};
            return nullptr;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled == 0) {
        failure = {QStringLiteral("Unable to create memory mapping"), QStringLiteral("Map Error")};
        return nullptr;
    }
    bytes.resize(std::size_t(filled));
    return std::make_unique<MappedFile>(std::move(bytes));
}

} // namespace zv
