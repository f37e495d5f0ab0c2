#include "ExportPieces.h"

#include "format/ByteSink.h"
#include "format/ExportWrite.h"

#include <QIODevice>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace zv {

namespace {

constexpr unsigned kMostWorkers = 4;
// Pieces finished ahead of the one written, per worker, and one more: bounds the memory they hold.
constexpr std::size_t kSlotsPerWorker = 1;

// A device that appends what is written to a string of the caller's: a worker's piece.
class PieceDevice : public QIODevice {
public:
    PieceDevice() { open(QIODevice::WriteOnly); }
    void fill(std::string& piece) { target = &piece; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        target->append(data, std::size_t(size));
        return size;
    }

private:
    std::string* target = nullptr;
};

struct Slot {
    std::string bytes;
    std::size_t piece = SIZE_MAX; // the piece it holds when ready
};

// Pieces handed out to the workers and taken back in order.
class PieceQueue {
public:
    PieceQueue(std::size_t pieces, std::size_t ring) : pieces(pieces), ring(ring) {}

    // The next piece for a worker, once a slot is free for it; none when all are taken or stopped.
    std::optional<std::size_t> take() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped || next >= pieces || next < written + ring.size(); });
        if (stopped || next >= pieces)
            return std::nullopt;
        return next++;
    }
    Slot& slotOf(std::size_t piece) { return ring[piece % ring.size()]; }
    void done(std::size_t piece) {
        {
            const std::lock_guard lock(mutex);
            slotOf(piece).piece = piece;
        }
        changed.notify_all();
    }
    // The piece to write next, once a worker has made it; none when stopped.
    Slot* ready() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped || slotOf(written).piece == written; });
        return stopped ? nullptr : &slotOf(written);
    }
    void writtenOne() {
        {
            const std::lock_guard lock(mutex);
            slotOf(written).piece = SIZE_MAX;
            ++written;
        }
        changed.notify_all();
    }
    void stop(const std::exception_ptr& error = nullptr) {
        {
            const std::lock_guard lock(mutex);
            if (error && !failure)
                failure = error;
            stopped = true;
        }
        changed.notify_all();
    }
    std::exception_ptr error() {
        const std::lock_guard lock(mutex);
        return failure;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    const std::size_t pieces;
    std::vector<Slot> ring;
    std::size_t next = 0;
    std::size_t written = 0;
    bool stopped = false;
    std::exception_ptr failure;
};

unsigned workersFor(std::size_t pieces) {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    return unsigned(std::min<std::size_t>({kMostWorkers, cores, pieces}));
}

} // namespace

void ExportInPieces(const ZVDatabase& database, const std::vector<std::int32_t>& order, std::string_view head,
                    QIODevice& device, const PieceFormatter& formatter, std::size_t pieceRecords) {
    pieceRecords = std::max<std::size_t>(pieceRecords, 1);
    const std::size_t pieces = (order.size() + pieceRecords - 1) / pieceRecords;
    const unsigned workers = workersFor(pieces);
    if (workers <= 1) {
        ByteSink sink(device);
        sink.writeBytes(head);
        database.VisitTexts(order, true, formatter(sink));
        sink.flush();
        return;
    }
    const auto pieceOf = [&](std::size_t piece) {
        const std::size_t from = piece * pieceRecords;
        return std::span<const std::int32_t>(order).subspan(from,
                                                            std::min(pieceRecords, order.size() - from));
    };
    PieceQueue queue(pieces, std::size_t(workers) * kSlotsPerWorker + 1);
    const auto work = [&] {
        try {
            PieceDevice device;
            ByteSink pieceSink(device);
            const ZVDatabase::TextVisitor visit = formatter(pieceSink);
            while (const std::optional<std::size_t> piece = queue.take()) {
                Slot& slot = queue.slotOf(*piece);
                slot.bytes.clear();
                device.fill(slot.bytes);
                database.VisitTexts(pieceOf(*piece), true, visit);
                pieceSink.flush();
                queue.done(*piece);
            }
        } catch (...) {
            queue.stop(std::current_exception());
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work);
    try {
        ExportWriter writer(device);
        writer.write(head);
        std::size_t written = 0;
        for (; written < pieces; ++written) {
            Slot* const slot = queue.ready();
            if (!slot)
                break;
            writer.write(slot->bytes);
            queue.writtenOne();
        }
        if (written == pieces)
            writer.finish();
    } catch (...) {
        queue.stop(std::current_exception());
    }
    queue.stop();
    for (std::thread& thread : threads)
        thread.join();
    if (const std::exception_ptr error = queue.error())
        std::rethrow_exception(error);
}

} // namespace zv
