#pragma once

#include "catalogue/CdOverview.h"
#include "catalogue/WriteToPath.h"
#include "menuimport/MenuImport.h"
#include "platform/FileIdentity.h"
#include "platform/WriterLock.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace zv {

struct FirstScreen;
class StartRest;
struct TitleFilter;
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

    // The whole catalogue. Right after a start whose first screen came from a kept index, this
    // waits for the rest of the read (a fraction of a second at most) and takes it: the same
    // records at the same places, so nothing shown changes; completed() follows.
    const ZVDatabase& catalogue() const;
    // Whether catalogue() has all of it without waiting.
    bool isComplete() const { return !rest; }
    // What is read so far, without waiting: until complete, the first records in catalogue order
    // and every label, the rest to come at the same places.
    const ZVDatabase& readSoFar() const { return *database; }
    // How many titles the catalogue holds, without waiting.
    std::int32_t count() const;
    // Until complete, the rows filter lets through in catalogue order, -1 for each past the first
    // records (their number from the index's table of CDs and categories); none once complete.
    std::optional<std::vector<std::int32_t>> rowsSoFar(const TitleFilter& filter) const;
    // The file that Save writes; empty for none yet.
    const QString& fileName() const { return name; }
    bool isModified() const { return modified; }
    // Whether the file at fileName holds nothing the catalogue on show lacks: it was read whole,
    // written from here, or is not there. Replacing it then loses nothing. Right after a start
    // whose first screen came from a kept index, this waits for the rest of the read.
    bool cameWholeFromFile() const;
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
    // The rest of the start read is in: catalogue() no longer waits, and the records read so far
    // are where they were.
    void completed();
    // The rest of the start read failed with the reader's text: the catalogue holds what could
    // be read, as an open that fails so.
    void readFailedLate(const QString& error);

private:
    void setModified(bool value);
    // Takes the rest of the start read, waiting for it; whether it agrees with what was shown.
    void takeRest() const;
    // On this thread once the rest is read: the observers told.
    void finishStart();
    void showFirstScreen(FirstScreen first, StartRest&& rest);

    Reader reader;
    // Mutable for catalogue(): taking the rest of the start read changes nothing an observer sees.
    mutable std::unique_ptr<ZVDatabase> database;
    mutable std::unique_ptr<StartRest> rest;
    // Of the first screen while the rest is read: the count and the titles per CD and category.
    std::int32_t firstCount = 0;
    std::vector<CdCategoryCount> firstHeld;
    // The records of the first screen, kept until the next open: a caller may still read one.
    mutable std::unique_ptr<ZVDatabase> firstRecords;
    // What taking the rest found: a read error, or a catalogue other than the one shown.
    mutable std::exception_ptr restError;
    mutable bool restDisagrees = false;
    // A first screen is on show whose observers have not been told the rest is in.
    bool finishPending = false;
    QString name;
    bool modified = false;
    bool cameWhole = true;
    // Of the file at fileName when it was last read or written; none when no file was there.
    std::optional<FileIdentity> identity;
};

} // namespace zv
