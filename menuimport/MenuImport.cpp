#include "MenuImport.h"

#include "EntryName.h"
#include "MenuData.h"
#include "MenuExe.h"
#include "MenuSource.h"

#include "catalogue/Database.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Utf8Text.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zv {

namespace {

constexpr int kNotAsked = -1;

bool replaces(int answer) {
    return answer == kAnswerYes || answer == kAnswerYesToAll;
}

// With several sources or menus the status names the one being read.
QString menuStatus(const QString& path, const SourceMenu& menu, bool severalSources) {
    if (!severalSources && !menu.oneOfSeveral)
        return QCoreApplication::translate("ImportCommands", "Importing resources...");
    QString shown = QFileInfo(path).fileName();
    if (menu.oneOfSeveral)
        shown += QStringLiteral(" (%1)").arg(menu.nameInImage);
    return QCoreApplication::translate("ImportCommands", "Importing resources from %1...")
        .arg(codepage::escapeControls(shown));
}

} // namespace

MenuImport::MenuImport(ZVDatabase& database, ImportCallbacks callbacks, ImportLimits limits)
    : database(database), callbacks(std::move(callbacks)), limits(limits) {}

MenuImport::~MenuImport() = default;

std::int32_t MenuImport::stagedTitles() const {
    return staged ? staged->GetCount() : 0;
}

bool MenuImport::run(const QString& path) {
    return run(QStringList{path}).read == 1;
}

ImportOutcome MenuImport::run(const QStringList& paths) {
    ImportOutcome outcome;
    session([&] {
        for (const QString& path : paths) {
            if (readSource(path, paths.size() > 1))
                ++outcome.read;
            else
                outcome.unreadable << path;
        }
        return outcome.read > 0;
    });
    return outcome;
}

bool MenuImport::runMenu(ByteView menu) {
    return session([&] {
        startSource();
        status(QCoreApplication::translate("ImportCommands", "Importing resources..."));
        return walkMenu(menu);
    });
}

bool MenuImport::session(const std::function<bool()>& readAll) {
    answer = kNotAsked;
    staged = std::make_unique<ZVDatabase>();
    replacedHeld.clear();
    compactedAt = 0;
    bool read = false;
    try {
        read = readAll();
    } catch (...) {
        // Also after a stopped walk: the views must not keep rows of removed or moved records.
        finish();
        throw;
    }
    if (read || changed)
        finish();
    return read;
}

void MenuImport::startSource() {
    titleRoom = limits.titles;
    textBudget = TextBudget(limits.textBytes);
}

bool MenuImport::readSource(const QString& path, bool several) {
    if (callbacks.sourceStarted)
        callbacks.sourceStarted(path);
    startSource();
    bool walked = false;
    try {
        VisitSourceMenus(
            path,
            [&](const SourceMenu& menu) {
                if (menu.oneOfSeveral && callbacks.menuStarted)
                    callbacks.menuStarted(menu.nameInImage);
                status(menuStatus(path, menu, several));
                // One menu of an image that could be walked is enough for the image to count as read.
                walked = walkMenu(menu.bytes) || walked;
            },
            callbacks.showMessage);
    } catch (const ReaderError& failure) {
        tell(failure);
        return false;
    }
    return walked;
}

bool MenuImport::walkMenu(ByteView menu) {
    if (callbacks.menuEntries) {
        // A silent walk of the directory alone; the reader's messages come with the real one.
        int entries = 0;
        MenuReader(menu, {}).VisitMenuEntries([&](const MenuEntry&) { ++entries; });
        callbacks.menuEntries(entries);
    }
    MenuReader reader(menu, callbacks.showMessage);
    try {
        reader.VisitMenuEntries([&](const MenuEntry& entry) { step(reader, entry); });
    } catch (const ReaderError& failure) {
        tell(failure);
        return false;
    }
    return true;
}

void MenuImport::tell(const ReaderError& failure) const {
    if (callbacks.showMessage)
        callbacks.showMessage(failure.text(), failure.caption());
}

void MenuImport::step(MenuReader& reader, const MenuEntry& entry) {
    if (!entry.dataInFile) {
        handled(entry, EntryAction::PassedOver);
        return;
    }
    const EntryKey key = DecodeEntryName(entry.name);
    const bool held = holds(key.cdNumber, key.category);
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
    textBudget.take(payload->bytes.size(), entry.name);
    changed = true;
    if (replace)
        replaceHeld(key.cdNumber, key.category);
    status(QStringLiteral("Zelvador ") + codepage::decode(CdNumberText(entry.name)));
    const std::int32_t before = staged->GetCount();
    const bool fitted =
        ParseMenuData(*staged, LinesFromPayload(payload->bytes), key.cdNumber, key.category, titleRoom);
    titleRoom -= std::size_t(staged->GetCount() - before);
    if (!fitted)
        throw ZVError(QCoreApplication::translate(
                          "MenuReader", "The menu holds more than %1 titles; the import stopped after them")
                          .arg(limits.titles));
    handled(entry, replace ? EntryAction::Replaced : EntryAction::Imported);
}

// Whether the catalogue, as the import has made it so far, holds titles of this CD and category.
bool MenuImport::holds(std::int32_t cdNumber, std::uint8_t category) const {
    if (staged->HasEntries(cdNumber, category))
        return true;
    return database.HasEntries(cdNumber, category) && !replacedHeld.contains({cdNumber, category});
}

// The held titles go at the merge; staged ones of an earlier entry go now, in passes over the
// staging catalogue: a menu of many entries must not scan it once for each.
void MenuImport::replaceHeld(std::int32_t cdNumber, std::uint8_t category) {
    if (database.HasEntries(cdNumber, category))
        replacedHeld.emplace(cdNumber, category);
    staged->MarkEntriesDeleted(cdNumber, category);
    compactReplaced();
}

// Replaced titles are dropped once the staging catalogue has doubled since the last pass, so
// memory holds what is kept, not every title an import replaced, and the passes cost no more
// than the titles.
void MenuImport::compactReplaced() {
    if (std::size_t(staged->GetCount()) < 2 * compactedAt + kCompactionFloor)
        return;
    staged->DeleteMarkedEntries();
    compactedAt = std::size_t(staged->GetCount());
}

int MenuImport::ask(const QString& question) const {
    const int result = callbacks.askUpdate ? callbacks.askUpdate(question) : kAnswerYesToAll;
    // Any other way out of the question is the dialog's cancel result, which is Yes to All.
    return result >= kAnswerYes && result <= kAnswerNoToAll ? result : kAnswerYesToAll;
}

void MenuImport::status(const QString& text) const {
    if (callbacks.showStatus)
        callbacks.showStatus(text);
}

void MenuImport::handled(const MenuEntry& entry, EntryAction action) const {
    if (callbacks.entryHandled)
        callbacks.entryHandled(ShownEntryName(entry.name), action);
}

void MenuImport::finish() {
    status(QCoreApplication::translate("ImportCommands", "Sorting list..."));
    if (callbacks.aboutToChange)
        callbacks.aboutToChange();
    merge();
    database.SortByName();
    if (callbacks.rebuildViews)
        callbacks.rebuildViews();
    status(QCoreApplication::translate("ImportCommands", "Ready."));
}

// The replaced titles dropped and the staged ones appended after the others, in the order they
// would have had if they had gone into the catalogue one by one.
void MenuImport::merge() {
    for (const auto& [cdNumber, category] : replacedHeld)
        database.MarkEntriesDeleted(cdNumber, category);
    replacedHeld.clear();
    database.DeleteMarkedEntries();
    database.TakeRecordsOf(*staged);
}

QString UpdateQuestion(std::int32_t cdNumber, std::uint8_t category) {
    const char* kind = category == kCategoryGame      ? QT_TRANSLATE_NOOP("MenuImport", "games")
                       : category == kCategoryVarious ? QT_TRANSLATE_NOOP("MenuImport", "various")
                                                      : QT_TRANSLATE_NOOP("MenuImport", "applications");
    return QCoreApplication::translate(
               "MenuImport", "Information from %1 on Zelvador %2 is already available in the database.\n\n"
                             "Do you want to update the information in the database ?")
        .arg(QCoreApplication::translate("MenuImport", kind))
        .arg(cdNumber);
}

} // namespace zv
