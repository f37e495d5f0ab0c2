#pragma once

#include "AtomicFile.h"

namespace zv {

class WriterLock;

// The in-place road of writeFileAtomically, for an existing regular file whose folder allows no
// temporary file beside it; lock is the writer's lock of path.
void writeInPlace(const QString& path, const WriteContents& write, const BackupMade& backupMade,
                  const WriterLock& lock);

} // namespace zv
