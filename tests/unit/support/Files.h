#pragma once

#include <QByteArray>
#include <QString>

namespace zvtest {

// The bytes of the file at path, or "(unreadable)" when it cannot be read.
QByteArray fileBytes(const QString& path);

// Writes bytes as the whole file at path; false when that fails.
bool writeFileBytes(const QString& path, const QByteArray& bytes);

} // namespace zvtest
