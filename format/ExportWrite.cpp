#include "ExportWrite.h"

#include "format/ByteSink.h"

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/System.h"

#include <QFileDevice>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <new>

namespace zv {

namespace {

// Bytes held before a write past the cache: a multiple of the alignment such writes need.
constexpr std::size_t kBlockBytes = std::size_t(8) << 20;
static_assert(kBlockBytes % sys::kDirectWriteAlignment == 0);
// Through the cache, the disk is asked to write what was written every this many bytes.
constexpr std::int64_t kWriteBehindBytes = std::int64_t(32) << 20;

std::size_t alignedDown(std::size_t size) {
    return size - size % sys::kDirectWriteAlignment;
}

} // namespace

void ExportWriter::AlignedDelete::operator()(char* memory) const {
    ::operator delete[](memory, std::align_val_t(sys::kDirectWriteAlignment));
}

ExportWriter::ExportWriter(QIODevice& device) : device(device), file(qobject_cast<QFileDevice*>(&device)) {
    // Only a temporary file of ours is known to be new and written by us alone from its start.
    if (qobject_cast<QSaveFile*>(&device) && file->handle() >= 0 && file->pos() == 0 && file->size() == 0 &&
        sys::writeDirectly(file->handle(), true)) {
        block.reset(
            static_cast<char*>(::operator new[](kBlockBytes, std::align_val_t(sys::kDirectWriteAlignment))));
        direct = true;
        return;
    }
    sink = std::make_unique<ByteSink>(device);
}

ExportWriter::~ExportWriter() {
    if (direct)
        sys::writeDirectly(file->handle(), false);
}

void ExportWriter::write(std::string_view bytes) {
    if (sink) {
        sink->writeBytes(bytes);
        writeBehind();
        return;
    }
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), kBlockBytes - held);
        std::memcpy(block.get() + held, bytes.data(), taken);
        held += taken;
        bytes.remove_prefix(taken);
        if (held == kBlockBytes)
            writeBlock(held);
    }
}

void ExportWriter::finish() {
    if (sink) {
        sink->flush();
        return;
    }
    writeBlock(alignedDown(held));
    // The last bytes, fewer than one aligned unit, through the cache.
    if (direct)
        direct = !sys::writeDirectly(file->handle(), false);
    writeBlock(held);
    if (!file->seek(qint64(offset)))
        throw ZVError(file->errorString());
}

// Writes the block's first size bytes at offset and keeps the rest at its start.
void ExportWriter::writeBlock(std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t written =
            sys::writeAt(file->handle(), offset + done, block.get() + done, size - done);
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        const int error = written < 0 ? sys::lastError() : 0;
        if (written < 0 && sys::isInterrupted(error))
            continue;
        // A file system that wants other alignments (or a short write that left one): the cache.
        if (written < 0 && direct && sys::isMisalignedWrite(error) &&
            sys::writeDirectly(file->handle(), false)) {
            direct = false;
            continue;
        }
        throw ZVError(written < 0
                          ? systemReason(error)
                          : QStringLiteral("only %1 of %2 bytes could be written").arg(done).arg(size));
    }
    offset += done;
    held -= done;
    std::memmove(block.get(), block.get() + done, held);
}

// Has the disk write what was written while more is made, and waits for each range only when
// the next is under way: the dirty pages stay few and the final sync short.
void ExportWriter::writeBehind() {
    if (!file || file->handle() < 0 || file->pos() - started < kWriteBehindBytes || !file->flush())
        return;
    const std::int64_t end = file->pos();
    // A pipe or a device cannot, nor can every system: then nothing is asked again.
    if (!sys::startWriting(file->handle(), started, end - started)) {
        file = nullptr;
        return;
    }
    if (waited < started)
        sys::waitWritten(file->handle(), waited, started - waited);
    waited = started;
    started = end;
}

} // namespace zv
