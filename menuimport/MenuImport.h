#pragma once

#include "TextBudget.h"
#include "platform/ByteView.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace zv {

class ZVDatabase;
class MenuReader;
class ReaderError;
struct MenuEntry;

enum class EntryAction { Imported, Replaced, PassedOver };

// How an import session talks to whoever drives it (the window or zvtool).
struct ImportCallbacks {
    // The reader's message boxes (OK/Cancel, no icon).
    std::function<void(const QString& text, const QString& caption)> showMessage;
    // The update question -> 1 Yes, 2 Yes to All, 3 No, 4 No to All.
    std::function<int(const QString& question)> askUpdate;
    // "Importing resources...", "Zelvador 035", "Sorting list...", "Ready."
    std::function<void(const QString& status)> showStatus;
    // Just before the staged titles go into the catalogue (after "Sorting list..."): until then the
    // catalogue is as it was before the import.
    std::function<void()> aboutToChange;
    // After SortByName, before "Ready.": the window rebuilds its row index and CD selector.
    std::function<void()> rebuildViews;
    // Optional: told about every entry that was imported, replaced or passed over, by its name
    // as ShownEntryName gives it.
    std::function<void(const QString& entryName, EntryAction action)> entryHandled;
    // Optional: told before each source is read, and before each menu of an image whose root
    // holds several (with its name in the image).
    std::function<void(const QString& source)> sourceStarted;
    std::function<void(const QString& menuName)> menuStarted;
    // Optional: told how many entries a menu holds, before the first of them is handled.
    std::function<void(int entries)> menuEntries;
};

// The most titles one import adds from one menu: far above any real CD, which holds a few
// thousand, and a bound on what a small hostile file can make the catalogue hold.
constexpr std::size_t kImportTitleLimit = 1'000'000;

struct ImportLimits {
    std::size_t titles = kImportTitleLimit;
    std::size_t textBytes = kImportTextLimit;
};

// Answers of the update question.
enum : int { kAnswerYes = 1, kAnswerYesToAll = 2, kAnswerNo = 3, kAnswerNoToAll = 4 };

// What an import of several sources came to.
struct ImportOutcome {
    // Sources whose menus were walked.
    int read = 0;
    // Sources that could not be read; each one's message was shown.
    QStringList unreadable;
};

// One import of menu executables (files or inside CD images) into a catalogue. The titles wait in
// a staging catalogue and the catalogue itself changes in one step at the end, so a view of it
// never sees records move while the import asks its questions. The questions are asked of the
// catalogue and the staged titles together, as if the titles went in one by one.
class MenuImport {
public:
    MenuImport(ZVDatabase& database, ImportCallbacks callbacks, ImportLimits limits = {});
    ~MenuImport();
    MenuImport(const MenuImport&) = delete;
    MenuImport& operator=(const MenuImport&) = delete;

    // The whole import of one source, a menu executable or a CD image. False when it cannot
    // be read or has no ".rsrc" section (the message was shown, nothing changed). An entry
    // name that does not decode throws EConvertError, and a source with more titles or title
    // text than the limits ZVError once that much was added, but only after the catalogue was sorted, the
    // views rebuilt and "Ready." shown, so that no view points at removed or moved records;
    // entries handled before stay. An entry whose data lies outside the file is passed over.
    bool run(const QString& path);

    // Several sources as one import, in order: the remembered answer holds across them, and
    // the catalogue is sorted and the views rebuilt once, at the end, when any source was read.
    // A source that cannot be read gets its message and the import goes on; an entry name that
    // does not decode ends the whole import as above.
    ImportOutcome run(const QStringList& paths);

    // One menu executable already in memory, as a whole import.
    bool runMenu(ByteView menu);

    // True once an entry's titles were removed or an entry was imported.
    bool changedCatalogue() const { return changed; }
    // The titles waiting to go into the catalogue, replaced ones until a pass drops them.
    std::int32_t stagedTitles() const;

private:
    // One import: readAll reads what it was given and says whether anything was read; the
    // catalogue is then sorted and the views rebuilt, also when readAll throws.
    bool session(const std::function<bool()>& readAll);
    void startSource();
    bool readSource(const QString& path, bool several);
    bool walkMenu(ByteView menu);
    void tell(const ReaderError& failure) const;
    void compactReplaced();
    bool holds(std::int32_t cdNumber, std::uint8_t category) const;
    void replaceHeld(std::int32_t cdNumber, std::uint8_t category);
    void step(MenuReader& reader, const MenuEntry& entry);
    int ask(const QString& question) const;
    void status(const QString& text) const;
    void handled(const MenuEntry& entry, EntryAction action) const;
    void finish();
    void merge();

    ZVDatabase& database;
    // The titles read so far, and the CDs and categories of the catalogue they replace.
    std::unique_ptr<ZVDatabase> staged;
    std::set<std::pair<std::int32_t, std::uint8_t>> replacedHeld;
    ImportCallbacks callbacks;
    ImportLimits limits;
    // What the source being read may still add.
    std::size_t titleRoom = 0;
    TextBudget textBudget;
    // The staging catalogue's size after replaced titles were last dropped.
    std::size_t compactedAt = 0;
    // Below this many titles a pass is not worth its scan.
    static constexpr std::size_t kCompactionFloor = 4096;
    bool changed = false;
    int answer = -1;
};

// The update question for titles of this CD and category that the catalogue already holds.
QString UpdateQuestion(std::int32_t cdNumber, std::uint8_t category);

} // namespace zv
