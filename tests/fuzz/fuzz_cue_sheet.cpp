// A cue sheet and its BIN through our own sheet parser and sector reader to the menu reader: the
// bytes up to the first zero byte are the sheet, written as disc.cue, the rest its BIN beside it
// as track.bin (the seeds name it). The session imports the sheet as the user's would; then the
// titles are saved, read back, saved again and exported.
#include "ImportSource.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const QTemporaryDir& folder() {
    static const QTemporaryDir made;
    if (!made.isValid())
        std::abort();
    return made;
}

void write(const QString& path, const char* bytes, std::size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes, qint64(size)) != qint64(size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t sheetSize = zero ? std::size_t(static_cast<const char*>(zero) - bytes) : size;
    const QString sheet = folder().filePath(QStringLiteral("disc.cue"));
    write(sheet, bytes, sheetSize);
    const std::size_t binAt = zero ? sheetSize + 1 : size;
    write(folder().filePath(QStringLiteral("track.bin")), bytes + binAt, size - binAt);
    fuzzsupport::ImportSaveAndExport(sheet);
    return 0;
}
