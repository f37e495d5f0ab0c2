#include "MappedFile.h"

#include <QFileInfo>

namespace zv {

std::unique_ptr<MappedFile> MappedFile::Open(const QString& path, ReaderMessage& failure) {
    std::unique_ptr<MappedFile> opened(new MappedFile);
    opened->file.setFileName(path);
    // QFile opens a directory on some platforms; it is no file to read all the same.
    if (QFileInfo(path).isDir() || !opened->file.open(QIODevice::ReadOnly)) {
        failure = {QStringLiteral("Unable to open file"), QStringLiteral("File Error")};
        return nullptr;
    }
    const qint64 fileSize = opened->file.size();
    // A zero-byte file cannot be mapped.
    if (fileSize <= 0) {
        failure = {QStringLiteral("Unable to create memory mapping"), QStringLiteral("Map Error")};
        return nullptr;
    }
    opened->mapped = opened->file.map(0, fileSize);
    if (opened->mapped == nullptr) {
        failure = {QStringLiteral("Not enough memory"), QStringLiteral("Memory Error")};
        return nullptr;
    }
    opened->size = std::uint64_t(fileSize);
    return opened;
}

MappedFile::~MappedFile() {
    if (mapped != nullptr)
        file.unmap(mapped);
    file.close();
}

} // namespace zv
