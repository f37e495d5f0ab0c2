/*
 * Reads and writes whole files for the tests and shows a failure in the return value instead of
 * throwing.
 */
#include "Files.h"

#include <QFile>

namespace zvtest {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace zvtest
