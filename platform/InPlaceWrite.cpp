#include "InPlaceWrite.h"

#include "FileBytes.h"
#include "InPlaceFile.h"
#include "SaveBackup.h"
#include "WriterLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>
#include <optional>

namespace zv {

namespace {

// Another program wrote the file while we overwrote it: its bytes are no longer ours alone.
class WrittenByOther : public ZVError {
public:
    WrittenByOther()
        : ZVError(QCoreApplication::translate("Saving", "another program wrote the file meanwhile")) {}
};

// The system's steps on the file, each followed by a look at the file's identity: what our own
// last step left, even when it failed.
class TrackedFile : public InPlaceFile {
public:
    TrackedFile(QFile& target, FileIdentity& own)
        : target(target), system(systemInPlaceFile(target)), own(own) {}

    void reserve(qint64 size) override {
        tracked([&] { system->reserve(size); });
    }
    qint64 write(qint64 offset, const char* bytes, qint64 size) override {
        qint64 written = 0;
        tracked([&] { written = system->write(offset, bytes, size); });
        return written;
    }
    void truncate(qint64 size) override {
        tracked([&] { system->truncate(size); });
    }
    void sync() override {
        tracked([&] { system->sync(); });
    }

private:
    template <typename Step> void tracked(const Step& run) {
        try {
            run();
        } catch (...) {
            remember();
            throw;
        }
        remember();
    }
    void remember() {
        if (const std::optional<FileIdentity> now = FileIdentityOf(target))
            own = *now;
    }

    QFile& target;
    std::unique_ptr<InPlaceFile> system;
    FileIdentity& own;
};

// The file being overwritten: each step finds the file as our own last step left it, or another
// program has written it and the step is not done.
class Overwrite {
public:
    Overwrite(QFile& target, const FileIdentity& start)
        : target(target), own(start), file(throughMaker(std::make_unique<TrackedFile>(target, own))) {}

    void reserve(qint64 size) {
        checkOurs();
        file->reserve(size);
    }
    void truncate(qint64 size) {
        checkOurs();
        file->truncate(size);
    }
    void sync() {
        checkOurs();
        file->sync();
    }
    // Every byte of from (open for reading) over the start of the file, which is cut to that size.
    void copyFrom(QFileDevice& from) {
        const qint64 size = readInPieces(from, [&](const char* bytes, qint64 offset, qint64 count) {
            for (qint64 done = 0; done < count;) {
                checkOurs();
                done += file->write(offset + done, bytes + done, count - done);
            }
        });
        if (target.size() != size)
            truncate(size);
    }
    // Whether the file is as our last step left it.
    bool ours() const { return FileIdentityOf(target) == own; }

private:
    void checkOurs() const {
        if (!ours())
            throw WrittenByOther();
    }

    QFile& target;
    FileIdentity own;
    std::unique_ptr<InPlaceFile> file;
};

// Puts the old bytes back over the partly written file, only while we hold the lock and the file
// is as our own last step left it; says how that went. The backup stays unless they were put back.
QString putBack(Overwrite& overwrite, SaveBackup& backup, const WriterLock& lock) {
    const auto kept = [&](const QString& reason) {
        return QCoreApplication::translate(
                   "Saving", "Its old contents could not be put back (%1); they are kept in %2.")
            .arg(reason, backup.fileName());
    };
    if (!lock.held())
        return kept(
            QCoreApplication::translate("Saving", "the file could not be locked against other programs"));
    if (!overwrite.ours())
        return kept(WrittenByOther().text());
    try {
        overwrite.copyFrom(backup.file());
        overwrite.sync();
    } catch (const ZVError& error) {
        return kept(error.text());
    }
    backup.remove();
    return QCoreApplication::translate("Saving", "Its old contents were put back.");
}

// Whether target is still the file the write is based on, at the path, as it was.
bool isBasis(const QString& path, const QFile& target, const WriterLock& lock) {
    const std::optional<FileIdentity> opened = FileIdentityOf(target);
    return opened && opened == lock.identity() && FileIdentityOf(path) == opened;
}

} // namespace

void writeInPlace(const QString& path, const WriteContents& write, const BackupMade& backupMade,
                  const WriterLock& lock) {
    QFile target(path);
    if (!target.open(QIODevice::ReadWrite))
        throw FileWriteError(target.errorString(), false);
    if (!isBasis(path, target, lock))
        throw DestinationChanged();
    std::optional<SaveBackup> backup;
    try {
        backup.emplace(path, target);
    } catch (const ZVError& error) {
        throw FileWriteError(error.text(), false);
    }
    // Until the reserve below, the file holds its old bytes.
    std::unique_ptr<QTemporaryFile> contents;
    try {
        if (backupMade)
            backupMade(backup->file());
        contents = backup->scratchFile();
        write(*contents);
        if (!contents->flush())
            throw FileWriteError(contents->errorString(), true);
    } catch (...) {
        backup->remove();
        throw;
    }
    // The last look before the first byte changes; the backup is the file as it was then.
    if (!isBasis(path, target, lock)) {
        backup->remove();
        throw DestinationChanged();
    }
    Overwrite overwrite(target, *lock.identity());
    const qint64 oldSize = target.size();
    try {
        overwrite.reserve(contents->size());
    } catch (const ZVError& error) {
        // A reserve that failed may have grown the file; put back, it is the old size again.
        if (target.size() != oldSize)
            throw FileWriteError(error.text() + u'\n' + putBack(overwrite, *backup, lock), true);
        backup->remove();
        throw FileWriteError(error.text(), true);
    }
    try {
        overwrite.copyFrom(*contents);
        overwrite.sync();
    } catch (const ZVError& error) {
        throw FileWriteError(error.text() + u'\n' + putBack(overwrite, *backup, lock), true);
    }
    backup->remove();
}

} // namespace zv
