#pragma once

#include "ByteView.h"

#include <QFile>
#include <QString>
#include <memory>

namespace zv {

// A message of the menu reader: the text and the caption of its box.
struct ReaderMessage {
    QString text;
    QString caption;
};

// The open menu executable of one import: the file and its read-only view. Released once,
// when the object goes.
class MappedFile {
public:
    // Null, with the reader's message in failure, when the file cannot be opened or viewed.
    static std::unique_ptr<MappedFile> Open(const QString& path, ReaderMessage& failure);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    ByteView view() const { return ByteView(mapped, size); }

private:
    MappedFile() = default;

    QFile file;
    std::uint8_t* mapped = nullptr;
    std::uint64_t size = 0;
};

} // namespace zv
