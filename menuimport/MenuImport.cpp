#include "MenuImport.h"

#include "EntryName.h"
#include "MappedFile.h"
#include "MenuData.h"
#include "MenuExe.h"

#include "catalogue/Database.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <exception>

namespace zv {

namespace {

constexpr int kNotAsked = -1;

bool replaces(int answer) {
    return answer == kAnswerYes || answer == kAnswerYesToAll;
}

} // namespace

// The state of one run: the open file's reader and the remembered answer.
class ImportRun {
public:
    ImportRun(ZVDatabase& database, const ImportCallbacks& callbacks, MenuReader& reader, bool& changed,
              std::size_t titleLimit)
        : database(database), callbacks(callbacks), reader(reader), changed(changed), titleRoom(titleLimit),
          titleLimit(titleLimit) {}

    void step(const MenuEntry& entry) {
        if (!entry.dataInFile) {
            handled(entry, EntryAction::PassedOver);
            return;
        }
        const EntryKey key = DecodeEntryName(entry.name);
        const bool held = database.HasEntries(key.cdNumber, key.category);
        if (held && (answer == kNotAsked || answer == kAnswerYes || answer == kAnswerNo))
            answer = ask(UpdateQuestion(key.cdNumber, key.category));
        const bool replace = held && replaces(answer);
        if (held && !replace) {
            handled(entry, EntryAction::PassedOver);
            return;
        }
        // Read before deleting, so that an entry that cannot be read never costs the held titles.
        const auto payload = reader.MenuPayload(entry);
        if (!payload) {
            handled(entry, EntryAction::PassedOver);
            return;
        }
        changed = true;
        // Removed in one pass after the walk: a menu of many entries must not scan the catalogue
        // once for each.
        if (replace)
            database.MarkEntriesDeleted(key.cdNumber, key.category);
        status("Zelvador " + codepage::decode(CdNumberText(entry.name)));
        const std::int32_t before = database.GetCount();
        const bool fitted =
            database.ParseMenuData(LinesFromPayload(payload->bytes), key.cdNumber, key.category, titleRoom);
        titleRoom -= std::size_t(database.GetCount() - before);
        if (!fitted)
            throw ZVError(QStringLiteral("The menu holds more than %1 titles; the import stopped after them")
                              .arg(titleLimit));
        handled(entry, replace ? EntryAction::Replaced : EntryAction::Imported);
    }

private:
    int ask(const QString& question) const {
        const int result = callbacks.askUpdate ? callbacks.askUpdate(question) : kAnswerYesToAll;
        // Any other way out of the question is the dialog's cancel result, which is Yes to All.
        return result >= kAnswerYes && result <= kAnswerNoToAll ? result : kAnswerYesToAll;
    }
    void status(const QString& text) const {
        if (callbacks.showStatus)
            callbacks.showStatus(text);
    }
    void handled(const MenuEntry& entry, EntryAction action) const {
        if (callbacks.entryHandled)
            callbacks.entryHandled(ShownEntryName(entry.name), action);
    }

    ZVDatabase& database;
    const ImportCallbacks& callbacks;
    MenuReader& reader;
    bool& changed;
    std::size_t titleRoom;
    const std::size_t titleLimit;
    int answer = kNotAsked;
};

MenuImport::MenuImport(ZVDatabase& database, ImportCallbacks callbacks, std::size_t titleLimit)
    : database(database), callbacks(std::move(callbacks)), titleLimit(titleLimit) {}

bool MenuImport::run(const QString& path) {
    const auto status = [this](const QString& text) {
        if (callbacks.showStatus)
            callbacks.showStatus(text);
    };
    ReaderMessage failure;
    auto file = MappedFile::Open(path, failure);
    if (!file) {
        if (callbacks.showMessage)
            callbacks.showMessage(failure.text, failure.caption);
        return false;
    }
    status(QStringLiteral("Importing resources..."));

    MenuReader reader(file->view(), callbacks.showMessage);
    ImportRun importRun(database, callbacks, reader, changed, titleLimit);
    std::exception_ptr stopped;
    bool walked = true;
    try {
        walked = reader.VisitMenuEntries([&](const MenuEntry& entry) { importRun.step(entry); });
    } catch (...) {
        stopped = std::current_exception();
    }
    file.reset();
    if (!walked)
        return false;

    // Also after a stopped walk: the views must not keep rows of removed or moved records.
    status(QStringLiteral("Sorting list..."));
    database.DeleteMarkedEntries();
    database.SortByName();
    if (callbacks.rebuildViews)
        callbacks.rebuildViews();
    status(QStringLiteral("Ready."));
    if (stopped)
        std::rethrow_exception(stopped);
    return true;
}

QString UpdateQuestion(std::int32_t cdNumber, std::uint8_t category) {
    const char* kind = category == kCategoryGame      ? "games"
                       : category == kCategoryVarious ? "various"
                                                      : "applications";
    return QStringLiteral("Information from %1 on Zelvador %2 is already available in the database.\n\n"
                          "Do you want to update the information in the database ?")
        .arg(QLatin1String(kind))
        .arg(cdNumber);
}

} // namespace zv
