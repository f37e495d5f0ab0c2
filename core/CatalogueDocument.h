#pragma once

#include "catalogue/WriteToPath.h"
#include "menuimport/MenuImport.h"
#include "platform/FileIdentity.h"
#include "platform/WriterLock.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace zv {

class ZVDatabase;

// How a write went wrong: before anything was written (the file could not be opened), or later.
// The old file is intact either way, or the reason says what became of it.
struct WriteFailure {
    bool opened = false;
    QString reason;
    // Another program changed the file between the check the save is based on and its commit;
    // nothing was written.
    bool changedMeanwhile = false;
};

// What opening a file came to; the catalogue then holds what could be read.
struct OpenResult {
    // NotRegular: a FIFO, a device, a socket or a folder, refused before it is opened.
    enum Kind { Read, NotOpened, NotRegular, ReadError } kind = Read;
    // The reader's text for a read error.
    QString error;
};

// The open catalogue and its file: the catalogue on show, the file it is read from and saved to,
// whether it has unsaved changes, and the file's identity as last read or written. Every read and
// write of the file, and every change of the catalogue, goes through here; the window and the
// browsing state observe it.
class CatalogueDocument : public QObject {
    Q_OBJECT

public:
    // What reads a catalogue file into a new catalogue: LoadFromFile, or in a test one that fails
    // as a real read can (memory that runs out).
    using Reader = std::function<void(ZVDatabase& into, QIODevice& file)>;

    explicit CatalogueDocument(QObject* parent = nullptr, Reader reader = {});
    ~CatalogueDocument() override;

    const ZVDatabase& catalogue() const { return *database; }
    // The file that Save writes; empty for none yet.
    const QString& fileName() const { return name; }
    bool isModified() const { return modified; }
    // Whether the file at fileName holds nothing the catalogue on show lacks: it was read whole,
    // written from here, or is not there. Replacing it then loses nothing.
    bool cameWholeFromFile() const { return cameWhole; }
    // Whether another program changed, created or replaced the file at fileName since it was
    // last read or written here.
    bool fileChangedOnDisk() const;
    // Whether path names the file at fileName, through any link.
    bool isDocumentFile(const QString& path) const;

    // Reads the file at path, which becomes fileName; what it held replaces the catalogue. A read
    // that fails with anything but the reader's ZVError (std::bad_alloc) leaves an empty catalogue
    // under the new name, tells the observers, and throws on.
    OpenResult open(const QString& path);
    // Another catalogue on show as opening a file shows it, without the file.
    void replace(std::unique_ptr<ZVDatabase> replacement);
    // The writer's lock of path for one save, held from its "changed by another program" check
    // to its commit; whileWaiting runs between tries while another program holds it. Throws
    // WriterLockBusy when that program keeps it, ZVError when it cannot be taken.
    WriterLock lockForSave(const QString& path, const std::function<void()>& whileWaiting = {}) const;
    // Writes the catalogue to path, which becomes fileName (also when the write fails); lock is
    // lockForSave's, or none to take one for the write alone.
    std::optional<WriteFailure> save(const QString& path, const WriterLock* lock = nullptr);
    // Writes the export to path; the file of the catalogue itself is refused.
    std::optional<WriteFailure> exportTo(const QString& path, ExportFormat format) const;
    // Why the export may not go to path (empty when it may): the catalogue's own file.
    QString exportRefusal(const QString& path) const;
    // Imports the sources into the catalogue, which changes only at the end, between
    // aboutToReplace() and replaced() (before callbacks.rebuildViews), also when the import throws.
    ImportOutcome import(const QStringList& paths, ImportCallbacks callbacks);

signals:
    // The catalogue on show is about to be replaced, or its records to move: nothing may read
    // records by their old positions from here until replaced().
    void aboutToReplace();
    // The catalogue on show is another one, or its records moved: rows must be rebuilt.
    void replaced();
    // The file name or the unsaved state changed.
    void changed();

private:
    void setModified(bool value);

    Reader reader;
    std::unique_ptr<ZVDatabase> database;
    QString name;
    bool modified = false;
    bool cameWhole = true;
    // Of the file at fileName when it was last read or written; none when no file was there.
    std::optional<FileIdentity> identity;
};

} // namespace zv
