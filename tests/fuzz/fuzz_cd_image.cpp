// CD image bytes through our own image readers to the menu reader: the bytes become a memory file, which the
// import session reads as a source by its path (answering Yes to All); then the titles are
// saved, read back, saved again and exported.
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

namespace {

// One memory file for the whole run, refilled for each input.
int imageFile() {
    static const int fd = [] {
        const int made = memfd_create("fuzz-image", 0);
        if (made < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return made;
    }();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = imageFile();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);

    zv::ZVDatabase database;
    zv::ImportCallbacks callbacks;
    callbacks.showMessage = fuzzsupport::checkMessage;
    callbacks.askUpdate = [](const QString&) { return int(zv::kAnswerYesToAll); };
    zv::MenuImport import(database, callbacks);
    try {
        import.run(path);
    } catch (const zv::ZVError&) {
        // A name that is no number, or too many titles, ends the import, as it does for the user.
    }
    fuzzsupport::SaveReloadAndExport(database);
    return 0;
}
