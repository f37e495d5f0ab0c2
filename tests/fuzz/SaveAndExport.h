#pragma once

#include "catalogue/Database.h"
#include "format/CsvExport.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzsupport {

// The reader's messages are boxes with a text and a caption, never blank ones.
inline void checkMessage(const QString& text, const QString& caption) {
    if (text.isEmpty() || caption.isEmpty()) {
        std::fprintf(stderr, "a reader message without text or caption\n");
        std::abort();
    }
}

inline QByteArray writeWith(const auto& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

// False, and no abort, when the bytes are no catalogue: the reader said why.
inline bool loadFrom(zv::ZVDatabase& database, QIODevice& device) {
    try {
        database.LoadFromFile(device);
        return true;
    } catch (const zv::ZVError& error) {
        if (error.text().isEmpty()) {
            std::fprintf(stderr, "a read error without a message\n");
            std::abort();
        }
        return false;
    }
}

inline bool load(zv::ZVDatabase& database, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return loadFrom(database, buffer);
}

// The same bytes as a file held open, whose long texts are read by their place when asked for:
// an anonymous file in memory, so that no run touches the disk.
inline bool loadFromFile(zv::ZVDatabase& database, const QByteArray& bytes) {
    const int descriptor = memfd_create("catalogue", MFD_CLOEXEC);
    if (descriptor < 0 || write(descriptor, bytes.constData(), std::size_t(bytes.size())) != bytes.size()) {
        std::fprintf(stderr, "no file in memory for the catalogue\n");
        std::abort();
    }
    lseek(descriptor, 0, SEEK_SET);
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return loadFrom(database, file);
}

inline QByteArray exportOf(const zv::ZVDatabase& database) {
    return writeWith([&](QIODevice& device) { database.ExportToFile(device); });
}

inline QByteArray csvOf(const zv::ZVDatabase& database) {
    return writeWith([&](QIODevice& device) { zv::ExportCsv(database, device); });
}

// Saves `first` and reads the bytes back into `second`: the writer must take whatever the
// readers let in, and saving what was read back must give the same bytes.
inline void SaveAndReload(const zv::ZVDatabase& first, zv::ZVDatabase& second) {
    const QByteArray saved = writeWith([&](QIODevice& device) { first.SaveToFile(device); });
    if (!load(second, saved)) {
        std::fprintf(stderr, "the saved catalogue cannot be read back\n");
        std::abort();
    }
    if (writeWith([&](QIODevice& device) { second.SaveToFile(device); }) != saved) {
        std::fprintf(stderr, "the saved catalogue saves differently\n");
        std::abort();
    }
}

// An empty text is stored as an absent one, so the exports before and after the save may differ
// there; both must still be written.
inline void SaveReloadAndExport(zv::ZVDatabase& imported) {
    zv::ZVDatabase second;
    SaveAndReload(imported, second);
    exportOf(imported);
    exportOf(second);
    csvOf(imported);
    csvOf(second);
}

} // namespace fuzzsupport
