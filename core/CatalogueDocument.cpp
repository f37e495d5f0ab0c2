#include "CatalogueDocument.h"

#include "StartRead.h"
#include "catalogue/Database.h"

#include "catalogue/IndexCache.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace zv {

namespace {

// Runs one of the store's writes and says how it failed.
std::optional<WriteFailure> writeFile(const std::function<void()>& write) {
    try {
        write();
    } catch (const DestinationChanged& error) {
        return WriteFailure{false, error.text(), true};
    } catch (const FileWriteError& error) {
        return WriteFailure{error.opened(), error.text()};
    } catch (const ZVError& error) {
        // The writer's own failure: the file was open.
        return WriteFailure{true, error.text()};
    }
    return std::nullopt;
}

} // namespace

CatalogueDocument::CatalogueDocument(QObject* parent, Reader reader)
    : QObject(parent), reader(std::move(reader)), database(std::make_unique<ZVDatabase>()) {}

CatalogueDocument::~CatalogueDocument() = default;

bool CatalogueDocument::fileChangedOnDisk() const {
    if (name.isEmpty())
        return false;
    // A file that went holds nothing a write could lose, nor does a folder in its place.
    if (!QFileInfo(name).isFile())
        return false;
    return FileIdentityOf(name) != identity;
}

bool CatalogueDocument::isDocumentFile(const QString& path) const {
    if (name.isEmpty() || path.isEmpty())
        return false;
    return IsSameFile(path, name) || QFileInfo(path).absoluteFilePath() == QFileInfo(name).absoluteFilePath();
}

OpenResult CatalogueDocument::open(const QString& path) {
    emit aboutToReplace();
    name = path;
    modified = false;
    database = std::make_unique<ZVDatabase>();
    // Made before the read: after memory ran out, nothing need be allocated to show no catalogue.
    auto nothingRead = std::make_unique<ZVDatabase>();
    OpenResult result;
    identity = FileIdentityOf(path);
    // A missing file holds nothing to lose; any other stays guarded until it is read whole.
    cameWhole = !identity;
    QFile file;
    // Never waited on: a FIFO or a device is refused before it is opened.
    switch (OpenRegularFile(file, path)) {
    case RegularFile::Refusal::NotRegular:
        result.kind = OpenResult::NotRegular;
        break;
    case RegularFile::Refusal::CannotOpen:
        result.kind = OpenResult::NotOpened;
        break;
    case RegularFile::Refusal::None:
        identity = FileIdentityOf(file);
        try {
            if (reader)
                reader(*database, file);
            else if (!StartRead::TakeInto(*database, file, path))
                LoadKeptCatalogue(*database, file, path);
            cameWhole = true;
        } catch (const ZVError& error) {
            result = {OpenResult::ReadError, error.text()};
        } catch (...) {
            // What else stopped the read may have left the catalogue half made: none is shown.
            database = std::move(nothingRead);
            emit replaced();
            emit changed();
            throw;
        }
    }
    emit replaced();
    emit changed();
    return result;
}

void CatalogueDocument::replace(std::unique_ptr<ZVDatabase> replacement) {
    emit aboutToReplace();
    database = std::move(replacement);
    emit replaced();
}

WriterLock CatalogueDocument::lockForSave(const QString& path,
                                          const std::function<void()>& whileWaiting) const {
    return WriterLock::Take(path, kWriterLockWait, whileWaiting);
}

std::optional<WriteFailure> CatalogueDocument::save(const QString& path, const WriterLock* lock) {
    if (path != name) {
        name = path;
        // Until the write succeeds, what the new name holds is not the catalogue on show.
        cameWhole = !QFileInfo::exists(path);
        identity = FileIdentityOf(path);
    }
    auto failure = writeFile([&] { saveCatalogueFile(*database, path, lock); });
    if (!failure) {
        cameWhole = true;
        identity = FileIdentityOf(path);
        modified = false;
    }
    emit changed();
    return failure;
}

QString CatalogueDocument::exportRefusal(const QString& path) const {
    if (!isDocumentFile(path))
        return {};
    return QCoreApplication::translate(
               "CatalogueDocument",
               "%1 is the file of the catalogue shown here.\nChoose another name for the export.")
        .arg(QDir::toNativeSeparators(path));
}

std::optional<WriteFailure> CatalogueDocument::exportTo(const QString& path, ExportFormat format) const {
    if (const QString refusal = exportRefusal(path); !refusal.isEmpty())
        return WriteFailure{false, refusal};
    return writeFile([&] { exportCatalogueFile(*database, path, format); });
}

ImportOutcome CatalogueDocument::import(const QStringList& paths, ImportCallbacks callbacks) {
    std::function<void()> aboutToChange = std::move(callbacks.aboutToChange);
    callbacks.aboutToChange = [this, aboutToChange] {
        emit aboutToReplace();
        if (aboutToChange)
            aboutToChange();
    };
    std::function<void()> rebuildViews = std::move(callbacks.rebuildViews);
    callbacks.rebuildViews = [this, rebuildViews] {
        emit replaced();
        if (rebuildViews)
            rebuildViews();
    };
    MenuImport session(*database, std::move(callbacks));
    const auto noteChange = [&] {
        if (session.changedCatalogue())
            setModified(true);
    };
    ImportOutcome outcome;
    try {
        outcome = session.run(paths);
    } catch (...) {
        noteChange();
        throw;
    }
    noteChange();
    return outcome;
}

void CatalogueDocument::setModified(bool value) {
    if (modified == value)
        return;
    modified = value;
    emit changed();
}

} // namespace zv
