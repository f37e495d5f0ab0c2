#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace zv {

// Writes path whole or not at all: write fills a temporary file in the same folder, which is
// flushed, synced to disk and renamed over path; on any failure the old file stays as it was.
// Where the folder allows no temporary file but path itself is writable, path is written in
// place (a failure then leaves it partly written). A path that names an existing device or pipe
// (not a regular file) is written directly.
// Throws ZVError whose text is the system's reason; an exception from write is passed on.
void writeFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write);

} // namespace zv
