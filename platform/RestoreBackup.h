#pragma once

#include "SaveBackup.h"

namespace zv {

// Whether a left backup still names the file it belongs to, so that it can be put back.
bool canRestore(const LeftBackup& left);

// Puts a left backup's bytes back over its file through writeFileAtomically (under the file's
// writer lock, in place where its folder takes no new file), then removes the backup. Throws
// ZVError with the reason when that cannot be done; the backup is then kept.
void restoreLeftBackup(const LeftBackup& left);

// Removes a left backup and its note for good.
void discardLeftBackup(const LeftBackup& left);

} // namespace zv
