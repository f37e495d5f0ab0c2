#include "MappedFile.h"

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/RegularFile.h"

#include <new>

namespace zv {

std::unique_ptr<MappedFile> MappedFile::Open(const QString& path) {
    const RegularFile::Opened opened = RegularFile::Open(path);
    if (!opened.file)
        throw ReaderError(QStringLiteral("Unable to open file"), QStringLiteral("File Error"));
    return Read(*opened.file);
}

std::unique_ptr<MappedFile> MappedFile::Read(const ReadableFile& file) {
    const std::uint64_t fileSize = file.size();
    // A zero-byte file has nothing to show (a mapping of it cannot be made either).
    if (fileSize == 0)
        throw ReaderError(QStringLiteral("Unable to create memory mapping"), QStringLiteral("Map Error"));
    if (fileSize > kMenuFileLimit)
        throw ReaderError(QStringLiteral("File too large (more than %1 MiB)").arg(kMenuFileLimitMiB),
                          QStringLiteral("File Error"));
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(fileSize));
    } catch (const std::bad_alloc&) {
        throw ReaderError(QStringLiteral("Not enough memory"), QStringLiteral("Memory Error"));
    }
    // Every byte the file held when opened, or a failure: nothing is made up for a file shortened
    // meanwhile.
    if (!file.readAt(0, bytes.data(), fileSize)) {
        const QString reason =
            file.readError() == 0 ? QString() : QStringLiteral(": ") + systemReason(file.readError());
        throw ReaderError(QStringLiteral("Unable to read file") + reason, QStringLiteral("File Error"));
    }
    return std::make_unique<MappedFile>(std::move(bytes));
}

} // namespace zv
