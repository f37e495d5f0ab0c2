#include "StartRead.h"

#include "catalogue/Database.h"
#include "catalogue/IndexCache.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace zv {

namespace {

std::atomic<StartRead*> begun{nullptr};

} // namespace

StartRead::StartRead(const QString& path)
    : path(QFileInfo(path).absoluteFilePath()), database(std::make_unique<ZVDatabase>()) {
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
    try {
        QFile file;
        if (OpenRegularFile(file, path) != RegularFile::Refusal::None)
            return;
        identity = FileIdentityOf(file);
        LoadKeptCatalogue(*database, file, path);
    } catch (...) {
        error = std::current_exception();
    }
}

bool StartRead::TakeInto(ZVDatabase& into, QFile& file, const QString& name) {
    StartRead* const read = begun.exchange(nullptr);
    if (!read)
        return false;
    read->thread.join();
    if (!read->identity || QFileInfo(name).absoluteFilePath() != read->path ||
        FileIdentityOf(file) != read->identity)
        return false;
    into.TakeOver(*read->database);
    if (read->error)
        std::rethrow_exception(read->error);
    return true;
}

} // namespace zv
