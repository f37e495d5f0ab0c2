#pragma once

// What the image fuzz targets share: the input as a file, and an import of it as the user's.
#include "SaveAndExport.h"
#include "catalogue/Database.h"
#include "menuimport/MenuImport.h"
#include "platform/Errors.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzsupport {

// The bytes in one memory file for the whole run, refilled for each input; its path.
inline QString memoryFileWith(const std::uint8_t* data, std::size_t size) {
    static const int fd = [] {
        const int made = memfd_create("fuzz-image", 0);
        if (made < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return made;
    }();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

// The source imported as the user's session would (Yes to All); then the titles are saved, read
// back, saved again and exported.
inline void ImportSaveAndExport(const QString& path) {
    zv::ZVDatabase database;
    zv::ImportCallbacks callbacks;
    callbacks.showMessage = checkMessage;
    callbacks.askUpdate = [](const QString&) { return int(zv::kAnswerYesToAll); };
    zv::MenuImport import(database, callbacks);
    try {
        import.run(path);
    } catch (const zv::ZVError&) {
        // A name that is no number, or too many titles, ends the import, as it does for the user.
    }
    SaveReloadAndExport(database);
}

} // namespace fuzzsupport
