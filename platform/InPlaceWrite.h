#pragma once

#include "AtomicFile.h"

namespace zv {

// The in-place road of writeFileAtomically, for an existing regular file whose folder allows no
// temporary file beside it.
void writeInPlace(const QString& path, const WriteContents& write, const BackupMade& backupMade);

} // namespace zv
