// The import session itself over the input, as the window and zvtool run it (every question
// answered Yes to All): the walk, the payloads, the parser and the catalogue's changes. Then the
// titles are saved, read back, saved again and exported, as the catalogue target does.
#include "SaveAndExport.h"
#include "catalogue/Database.h"
#include "menuimport/MenuImport.h"
#include "platform/ByteView.h"
#include "platform/Errors.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Far below the session's own limit, so that inputs reach the stop within the fuzzer's time.
constexpr std::size_t kTitleLimit = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::ZVDatabase database;
    zv::ImportCallbacks callbacks;
    callbacks.showMessage = fuzzsupport::checkMessage;
    callbacks.askUpdate = [](const QString&) { return int(zv::kAnswerYesToAll); };
    zv::MenuImport session(database, callbacks, zv::ImportLimits{kTitleLimit, zv::kImportTextLimit});
    try {
        // The fuzzer's own buffer, exactly the input's size, as a menu read into memory.
        session.runMenu(zv::ByteView(data, size));
    } catch (const zv::ZVError&) {
        // A name that is no number, or too many titles, ends the import, as it does for the user.
    }
    if (std::size_t(database.GetCount()) > kTitleLimit) {
        std::fprintf(stderr, "more titles than one import may add\n");
        std::abort();
    }
    fuzzsupport::SaveReloadAndExport(database);
    return 0;
}
