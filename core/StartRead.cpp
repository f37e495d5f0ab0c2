#include "StartRead.h"

#include "catalogue/Database.h"
#include "catalogue/IndexCache.h"
#include "catalogue/TextSource.h"
#include "platform/HeldFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <utility>

namespace zv {

// What the reading thread hands over, under one lock.
struct StartRest::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<FileIdentity> identity;
    // The first screen is read (or was not to be had), then the rest.
    bool firstDone = false;
    bool restDone = false;
    std::optional<FirstScreen> first;
    std::unique_ptr<ZVDatabase> database = std::make_unique<ZVDatabase>();
    std::exception_ptr error;
    std::function<void()> done;
};

namespace {

std::atomic<StartRead*> begun{nullptr};

// The first screen of the catalogue open in file from its kept index, its texts read from a
// descriptor of its own; none without a valid index.
std::optional<FirstScreen> firstScreenOf(QFile& file, const QString& path) {
    const std::optional<KeptIndex> index = OpenKeptIndex(file, path);
    if (!index)
        return std::nullopt;
    std::optional<HeldFile> held = HeldFile::FromDescriptor(file.handle(), path);
    if (!held)
        return std::nullopt;
    return index->firstScreen(StartRead::kFirstRecords, std::make_unique<TextSource>(std::move(*held)));
}

} // namespace

bool StartRest::isDone() const {
    const std::lock_guard lock(shared->mutex);
    return shared->restDone;
}

void StartRest::takeInto(ZVDatabase& database) {
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] { return shared->restDone; });
    database.TakeOver(*shared->database);
    if (const std::exception_ptr error = std::exchange(shared->error, nullptr))
        std::rethrow_exception(error);
}

void StartRest::whenDone(std::function<void()> done) {
    const std::lock_guard lock(shared->mutex);
    if (shared->restDone && done)
        done();
    else
        shared->done = std::move(done);
}

StartRead::StartRead(const QString& path)
    : path(QFileInfo(path).absoluteFilePath()), shared(std::make_shared<StartRest::Shared>()) {
    if (!QFileInfo(this->path).isFile())
        return;
    thread = std::thread([this] { read(); });
    begun = this;
}

StartRead::~StartRead() {
    StartRead* self = this;
    begun.compare_exchange_strong(self, nullptr);
    if (thread.joinable())
        thread.join();
}

void StartRead::read() {
    const auto finishFirst = [this](std::optional<FirstScreen> first) {
        {
            const std::lock_guard lock(shared->mutex);
            shared->first = std::move(first);
            shared->firstDone = true;
        }
        shared->changed.notify_all();
    };
    try {
        QFile file;
        if (OpenRegularFile(file, path) == RegularFile::Refusal::None) {
            shared->identity = FileIdentityOf(file);
            finishFirst(firstScreenOf(file, path));
            LoadKeptCatalogue(*shared->database, file, path);
        }
    } catch (...) {
        const std::lock_guard lock(shared->mutex);
        shared->error = std::current_exception();
    }
    {
        // Under the lock: whoever asked to be told cannot go meanwhile (whenDone forgets under it).
        const std::lock_guard lock(shared->mutex);
        shared->firstDone = true;
        shared->restDone = true;
        if (shared->done)
            std::exchange(shared->done, nullptr)();
    }
    shared->changed.notify_all();
}

StartRead* StartRead::forFile(QFile& file, const QString& name) {
    StartRead* const read = begun.load();
    if (!read || QFileInfo(name).absoluteFilePath() != read->path)
        return nullptr;
    std::unique_lock lock(read->shared->mutex);
    read->shared->changed.wait(lock, [&] { return read->shared->firstDone; });
    if (!read->shared->identity || FileIdentityOf(file) != read->shared->identity)
        return nullptr;
    return read;
}

std::optional<StartRead::Started> StartRead::TakeFirstScreen(QFile& file, const QString& name) {
    StartRead* const read = forFile(file, name);
    if (!read)
        return std::nullopt;
    std::unique_lock lock(read->shared->mutex);
    if (!read->shared->first)
        return std::nullopt;
    Started started{std::move(*read->shared->first), StartRest(read->shared)};
    read->shared->first.reset();
    lock.unlock();
    // Taken once: a later open of the file reads it itself.
    StartRead* expected = read;
    begun.compare_exchange_strong(expected, nullptr);
    return started;
}

bool StartRead::TakeInto(ZVDatabase& into, QFile& file, const QString& name) {
    StartRead* const read = begun.exchange(nullptr);
    if (!read)
        return false;
    read->thread.join();
    if (!read->shared->identity || QFileInfo(name).absoluteFilePath() != read->path ||
        FileIdentityOf(file) != read->shared->identity)
        return false;
    // A read that failed may have failed before the translations were installed: the caller reads
    // the file again, and its message comes in the user's language.
    if (read->shared->error)
        return false;
    StartRest(read->shared).takeInto(into);
    return true;
}

} // namespace zv
