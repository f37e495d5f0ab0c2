#pragma once

#include "Errors.h"
#include "FileIdentity.h"

#include <QCoreApplication>
#include <QString>
#include <functional>

class QFile;
class QIODevice;

namespace zv {

// Fills the file: writes its whole contents to the device.
using WriteContents = std::function<void(QIODevice&)>;

// Told, on the in-place road only, that the old bytes are safe in the backup (open for reading,
// byte for byte the old file) before the first byte of the file is overwritten: a reader that
// still reads from the file must read from the backup from now on.
using BackupMade = std::function<void(QFile& backup)>;

// A write that failed; opened tells whether the destination could be opened for writing at all.
class FileWriteError : public ZVError {
public:
    FileWriteError(const QString& text, bool opened) : ZVError(text), destinationOpened(opened) {}
    bool opened() const { return destinationOpened; }

private:
    bool destinationOpened;
};

// The write did not commit: the file at the path is no longer the one the write is based on
// (another program wrote, replaced, created or removed it). Nothing of the write is left there.
class DestinationChanged : public FileWriteError {
public:
    DestinationChanged()
        : FileWriteError(QCoreApplication::translate("Saving", "another program changed it meanwhile"),
                         false) {}
};

class WriterLock;

// Writes path whole or not at all; the one road of every file the programs write. It is done
// under lock (WriterLock.h), or under a lock of its own taken now when the caller holds none, and
// commits only while the path still names the file that lock found (or still nothing), as it was:
// otherwise DestinationChanged.
// - Normally write fills a temporary file in the same folder, which is synced to disk and renamed
//   over path.
// - A writable file in a folder the user may not write (no temporary file can go beside it) is
//   written in place: its old bytes are first copied to a backup in the user's cache folder
//   (SaveBackup.h) and synced, the new contents are written to a scratch file beside the backup,
//   the file's new size is reserved (a full disk fails there, before the first byte is
//   overwritten), then the file is overwritten and synced, and the backup goes. On a failure
//   after that the old bytes are put back from the backup and the message says so, or names the
//   backup: it stays whenever the old bytes could not be put back, which is also the case when
//   no lock is held or another program wrote the file meanwhile (its bytes are not ours to
//   overwrite again).
// - An existing device or pipe (not a regular file) is written directly.
// Throws FileWriteError whose text is the system's reason; an exception from write is passed on.
void writeFileAtomically(const QString& path, const WriteContents& write, const BackupMade& backupMade = {},
                         const WriterLock* lock = nullptr);

} // namespace zv
