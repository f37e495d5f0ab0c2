#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

// The buttons of a message box; a box's answer is the one pressed.
enum class Button { None, Ok, Cancel, Yes, No, Save, Retry };
enum class Icon { None, Information, Warning, Critical };

// A message box: its text, caption, icon and buttons, in the order the box shows them.
struct Message {
    QString text;
    QString caption;
    Icon icon = Icon::None;
    std::vector<Button> buttons = {Button::Ok};
    // Captions of our own for some of the buttons.
    std::vector<std::pair<Button, QString>> buttonTexts = {};
    // The button Enter presses, and the one Esc and the close box give; the box's own choice
    // when none.
    Button defaultButton = Button::None;
    Button escapeButton = Button::None;
};

// Which of the window's file dialogs a command asks with; each keeps what was last chosen in it.
enum class FileDialogKind {
    Open,   // Open: the folder must exist, the file need not
    Save,   // Save As and Export: asks before it overwrites
    Import, // Import: existing files, several at once, or a whole folder
};

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    // Name filters, "Zelvador database files (*.zdb)"; the one offered first.
    QStringList filters;
    QString selectedFilter;
    // Appended to a name typed without one; the filter chosen may name another.
    QString defaultSuffix;
    // Each filter's suffix, when choosing a filter changes the default suffix.
    std::vector<std::pair<QString, QString>> filterSuffixes = {};
    QString proposedName;
    // Asked on OK about the chosen file: a text refuses it (shown, the dialog stays open).
    std::function<QString(const QString& path)> acceptCheck = {};
};

struct FileChoice {
    QStringList files;
    QString filter;
    // The Import dialog's Import Folder ended it: files holds the folder.
    bool folder = false;
};

// How the save question was answered.
enum class SaveAnswer { Yes, No, Closed };

// The progress of a long import, with Cancel.
class ImportProgressReport {
public:
    virtual ~ImportProgressReport() = default;
    virtual void sourceStarted(const QString& source) = 0;
    virtual void menuEntries(int count) = 0;
    // After each entry; true once the user asked to stop.
    virtual bool entryDone() = 0;
    // Just before the update question: the progress is on show under it if it is due.
    virtual void questionAsked() {}
};

// What the commands ask of the user and show to the user: the window's boxes and dialogs, or a
// script in tests.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual Button showMessage(const Message& message) = 0;
    // None when the dialog was cancelled.
    virtual std::optional<FileChoice> chooseFile(const FileRequest& request) = 0;
    // The update question: 1 Yes, 2 Yes to All, 3 No, 4 No to All (Esc and the close box: 2).
    virtual int askUpdate(const QString& question) = 0;
    // "Database has changed, do you want to save ?"
    virtual SaveAnswer askSave(const QString& question) = 0;
    // The Find Text dialog, opened with shown; none when it was not ended with OK.
    virtual std::optional<QString> askFindText(const QString& shown) = 0;
    // The status bar's text, painted at once or with the next repaint.
    virtual void showStatus(const QString& text, bool paintNow) = 0;
    // Runs work under the busy cursor.
    virtual void whileBusy(const std::function<void()>& work) { work(); }
    // Called again and again while a save waits for another program's lock: the window paints.
    virtual void whileWaiting() {}
    // The progress of an import of this many sources; none shows none.
    virtual std::unique_ptr<ImportProgressReport> importProgress(int sources) {
        (void)sources;
        return nullptr;
    }
};

} // namespace zv
