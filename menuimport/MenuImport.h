#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace zv {

class ZVDatabase;

enum class EntryAction { Imported, Replaced, PassedOver };

// How an import session talks to whoever drives it (the window or zvtool).
struct ImportCallbacks {
    // The reader's message boxes (OK/Cancel, no icon).
    std::function<void(const QString& text, const QString& caption)> showMessage;
    // The update question -> 1 Yes, 2 Yes to All, 3 No, 4 No to All.
    std::function<int(const QString& question)> askUpdate;
    // "Importing resources...", "Zelvador 035", "Sorting list...", "Ready."
    std::function<void(const QString& status)> showStatus;
    // After SortByName, before "Ready.": the window rebuilds its row index and CD selector.
    std::function<void()> rebuildViews;
    // Optional: told about every entry that was imported, replaced or passed over, by its name
    // as ShownEntryName gives it.
    std::function<void(const QString& entryName, EntryAction action)> entryHandled;
};

// The most titles one import adds from one menu: far above any real CD, which holds a few
// thousand, and a bound on what a small hostile file can make the catalogue hold.
constexpr std::size_t kImportTitleLimit = 1'000'000;

// Answers of the update question.
enum : int { kAnswerYes = 1, kAnswerYesToAll = 2, kAnswerNo = 3, kAnswerNoToAll = 4 };

// One import of a menu executable into a catalogue.
class MenuImport {
public:
    MenuImport(ZVDatabase& database, ImportCallbacks callbacks, std::size_t titleLimit = kImportTitleLimit);

    // The whole import. False when the file cannot be opened or has no ".rsrc" section (the
    // message was shown, nothing changed). An entry name that does not decode throws
    // EConvertError, and a menu with more than titleLimit titles ZVError once that many were
    // added, but only after the file was released and the catalogue sorted, the views rebuilt
    // and "Ready." shown, so that no view points at removed or moved records; entries handled
    // before stay. An entry whose data lies outside the file is passed over.
    bool run(const QString& path);

    // True once an entry's titles were removed or an entry was imported.
    bool changedCatalogue() const { return changed; }

private:
    ZVDatabase& database;
    ImportCallbacks callbacks;
    std::size_t titleLimit;
    bool changed = false;
};

// The update question for titles of this CD and category that the catalogue already holds.
QString UpdateQuestion(std::int32_t cdNumber, std::uint8_t category);

} // namespace zv
