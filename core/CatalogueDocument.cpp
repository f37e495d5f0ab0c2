#include "CatalogueDocument.h"

#include "StartRead.h"
#include "catalogue/Database.h"

#include "catalogue/IndexCache.h"
#include "catalogue/TitleFilter.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <functional>

namespace zv {

namespace {

bool sameText(const TextView& a, const TextView& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

bool samePlace(const std::optional<TextPlace>& a, const std::optional<TextPlace>& b) {
    return a.has_value() == b.has_value() && (!a || (a->offset == b->offset && a->size == b->size));
}

// Whether whole holds the records of first at their places, every label and count titles: the
// catalogue the first screen showed.
bool agrees(const ZVDatabase& first, const ZVDatabase& whole, std::int32_t count) {
    using LongText = ZVData::LongText;
    if (whole.GetCount() != count || first.GetCount() > count || whole.GetCdLabels() != first.GetCdLabels() ||
        whole.GetVersion() != first.GetVersion())
        return false;
    for (std::int32_t i = 0; i < first.GetCount(); ++i) {
        const ZVData& a = first.GetItem(i);
        const ZVData& b = whole.GetItem(i);
        if (a.GetCdNumber() != b.GetCdNumber() || a.GetCategory() != b.GetCategory() ||
            a.GetSizeMb() != b.GetSizeMb() || a.GetMemory() != b.GetMemory() || a.GetDisc() != b.GetDisc() ||
            !sameText(a.GetName(), b.GetName()) || !sameText(a.subjectText(), b.subjectText()) ||
            !sameText(a.publisherText(), b.publisherText()) || !sameText(a.GetOs(), b.GetOs()) ||
            !samePlace(a.placeInFile(LongText::Description), b.placeInFile(LongText::Description)) ||
            !samePlace(a.placeInFile(LongText::Script), b.placeInFile(LongText::Script)))
            return false;
    }
    return true;
}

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

CatalogueDocument::~CatalogueDocument() {
    // The reading thread posts to this document no more.
    if (rest)
        rest->whenDone({});
}

const ZVDatabase& CatalogueDocument::catalogue() const {
    takeRest();
    return *database;
}

std::int32_t CatalogueDocument::count() const {
    return rest ? firstCount : database->GetCount();
}

std::optional<std::vector<std::int32_t>> CatalogueDocument::rowsSoFar(const TitleFilter& filter) const {
    if (!rest)
        return std::nullopt;
    std::vector<std::int32_t> rows = FilterTitles(*database, filter);
    std::size_t passing = 0;
    for (const CdCategoryCount& group : firstHeld) {
        ZVData probe;
        probe.SetCdNumber(group.cdNumber);
        probe.SetCategory(group.category);
        if (filter.passes(probe))
            passing += group.titles;
    }
    // The first records are a part of the whole: fewer passing in all than among them is a fault.
    if (passing < rows.size())
        return std::nullopt;
    rows.resize(passing, -1);
    return rows;
}

void CatalogueDocument::takeRest() const {
    if (!rest)
        return;
    // The reading thread still posts finishStart, before takeInto returns: the observers are
    // told what the rest came to even when a command took it first.
    auto whole = std::make_unique<ZVDatabase>();
    // Made before the take: after memory ran out, nothing need be allocated to show no catalogue.
    auto nothingRead = std::make_unique<ZVDatabase>();
    try {
        rest->takeInto(*whole);
    } catch (const ZVError&) {
        restError = std::current_exception();
    } catch (...) {
        // As an open that fails so: a catalogue half made is not shown, nor used by the command
        // that took the rest (finishStart, posted meanwhile, may run inside that command).
        restError = std::current_exception();
        whole = std::move(nothingRead);
    }
    rest.reset();
    restDisagrees = restError || !agrees(*database, *whole, firstCount);
    firstRecords = std::exchange(database, std::move(whole));
}

void CatalogueDocument::finishStart() {
    if (!std::exchange(finishPending, false))
        return;
    takeRest();
    if (const std::exception_ptr error = std::exchange(restError, nullptr)) {
        cameWhole = false;
        try {
            std::rethrow_exception(error);
        } catch (const ZVError& failure) {
            // As an open that fails: what could be read is shown, and why the rest is not.
            emit aboutToReplace();
            emit replaced();
            emit changed();
            emit readFailedLate(failure.text());
            return;
        } catch (...) {
            // takeRest left an empty catalogue, kept: a command that took the rest may still hold it.
            emit aboutToReplace();
            emit replaced();
            emit changed();
            throw;
        }
    }
    // Not the catalogue the first screen showed (which a valid index rules out): shown anew.
    if (restDisagrees) {
        emit aboutToReplace();
        emit replaced();
        return;
    }
    emit completed();
}

void CatalogueDocument::showFirstScreen(FirstScreen first, StartRest&& rest) {
    database = std::move(first.records);
    firstCount = first.count;
    firstHeld = std::move(first.held);
    this->rest = std::make_unique<StartRest>(std::move(rest));
    finishPending = true;
    // Posted from the reading thread; whenDone's lock keeps this document alive meanwhile.
    this->rest->whenDone([this] {
        QMetaObject::invokeMethod(
            this, [this] { finishStart(); }, Qt::QueuedConnection);
    });
}

bool CatalogueDocument::cameWholeFromFile() const {
    // A rest that failed is told later, on this thread; until then the file stays guarded too.
    takeRest();
    return cameWhole && !restError;
}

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
    takeRest();
    finishPending = false;
    restError = nullptr;
    firstRecords.reset();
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
            else if (std::optional<StartRead::Started> started = StartRead::TakeFirstScreen(file, path))
                showFirstScreen(std::move(started->first), std::move(started->rest));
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
    takeRest();
    finishPending = false;
    restError = nullptr;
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
    // Never the first screen alone: the whole catalogue is written.
    takeRest();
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
    takeRest();
    return writeFile([&] { exportCatalogueFile(*database, path, format); });
}

ImportOutcome CatalogueDocument::import(const QStringList& paths, ImportCallbacks callbacks) {
    takeRest();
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
