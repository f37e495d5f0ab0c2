#pragma once

#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryFile;

namespace zv {

// A file written in place (its folder allows no temporary file beside it) keeps its old bytes in
// a backup until the write has finished: a byte-exact copy in the user's cache folder
// ($XDG_CACHE_HOME/zelvador/save-backups), named after the file, beside a note of the file's
// path. A backup found there was left by a write that did not finish (the program was killed,
// the machine went down) and holds the file as it was before that write.
struct LeftBackup {
    QString file;   // the file it belongs to
    QString backup; // its old bytes
};

// The backup left for the file at path, if any.
std::optional<LeftBackup> leftBackupOf(const QString& path);

// Every backup left, by backup name.
std::vector<LeftBackup> leftBackups();

// The note beside a left backup that names its file.
QString leftBackupNote(const LeftBackup& left);

// What the user reads about a left backup: the file, and where its old bytes are.
QString leftBackupMessage(const LeftBackup& left);

// The backup of one in-place write of the file at path; writeFileAtomically makes it.
class SaveBackup {
public:
    // Copies original (open for reading) into the backup and syncs it to disk; the backup has
    // its name only once it is whole. Throws ZVError when the cache folder cannot take it or
    // when a backup of this file is left from a write that did not finish.
    SaveBackup(const QString& path, QFileDevice& original);
    ~SaveBackup();
    SaveBackup(const SaveBackup&) = delete;
    SaveBackup& operator=(const SaveBackup&) = delete;

    // The backup, open for reading.
    QFile& file() { return backup; }
    QString fileName() const { return backup.fileName(); }

    // A new empty temporary file beside the backup, removed when it goes.
    std::unique_ptr<QTemporaryFile> scratchFile() const;

    // Removes the backup and its note: the write is over, the file whole.
    void remove();

private:
    QString stem;
    QFile backup;
};

} // namespace zv
