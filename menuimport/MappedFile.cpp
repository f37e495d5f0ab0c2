#include "MappedFile.h"

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <new>

namespace zv {

std::unique_ptr<MappedFile> MappedFile::Open(const QString& path) {
    const RegularFile::Opened opened = RegularFile::Open(path);
    if (!opened.file)
        throw ReaderError(QCoreApplication::translate("MenuReader", "Unable to open file"),
                          QCoreApplication::translate("MenuReader", "File Error"));
    return Read(*opened.file);
}

std::unique_ptr<MappedFile> MappedFile::Read(const ReadableFile& file) {
    const std::uint64_t fileSize = file.size();
    // A zero-byte file has nothing to show (a mapping of it cannot be made either).
    if (fileSize == 0)
        throw ReaderError(QCoreApplication::translate("MenuReader", "Unable to create memory mapping"),
                          QCoreApplication::translate("MenuReader", "Map Error"));
    if (fileSize > kMenuFileLimit)
        throw ReaderError(QCoreApplication::translate("MenuReader", "File too large (more than %1 MiB)")
                              .arg(kMenuFileLimitMiB),
                          QCoreApplication::translate("MenuReader", "File Error"));
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(fileSize));
    } catch (const std::bad_alloc&) {
        throw ReaderError(QCoreApplication::translate("MenuReader", "Not enough memory"),
                          QCoreApplication::translate("MenuReader", "Memory Error"));
    }
    // Every byte the file held when opened, or a failure: nothing is made up for a file shortened
    // meanwhile.
    if (!file.readAt(0, bytes.data(), fileSize)) {
        const QString reason =
            file.readError() == 0 ? QString() : QStringLiteral(": ") + systemReason(file.readError());
        throw ReaderError(QCoreApplication::translate("MenuReader", "Unable to read file") + reason,
                          QCoreApplication::translate("MenuReader", "File Error"));
    }
    return std::make_unique<MappedFile>(std::move(bytes));
}

} // namespace zv
