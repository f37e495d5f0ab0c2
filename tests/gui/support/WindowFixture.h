#pragma once

#include "app/zelvador1.h"
#include "catalogue/Category.h"
#include "widgets/MessageBox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zv {
class ZVDatabase;
} // namespace zv

namespace zvtest {

// Records every message box instead of showing it, and answers with a chosen button.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<zv::MessageBoxRequest>& boxes() const { return shown; }

private:
    std::vector<zv::MessageBoxRequest> shown;
    zv::MessageBoxHandler previous;
};

// Switches the working directory for one test and back.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString previous;
};

// One title for a test catalogue; absent texts stay absent.
struct Title {
    std::int32_t cd = 1;
    std::uint8_t category = zv::kCategoryApplication;
    std::optional<std::string> name{};
    std::optional<std::string> subject{};
    std::int32_t sizeMb = 0;
    std::optional<std::string> publisher{};
    std::optional<std::string> description{};
    std::optional<std::string> script{};
    std::int32_t disc = 1;
};

// A catalogue of those titles; each title's CdLabel is added unless labels are given.
std::unique_ptr<zv::ZVDatabase> makeCatalogue(const std::vector<Title>& titles,
                                              const std::vector<std::string>* labels = nullptr);

// Writes the catalogue as a catalogue file at path.
void writeCatalogue(const zv::ZVDatabase& database, const QString& path);

// A window that has opened a catalogue file made of the titles, in a temporary folder; with
// labels given, a window showing that catalogue without a file.
struct OpenedWindow {
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<TForm1> form;
};
std::unique_ptr<OpenedWindow> openWindow(const std::vector<Title>& titles,
                                         const std::vector<std::string>* labels = nullptr);

// Shows the window as the program starts it and waits until it has looked for its default file,
// which it does just after its first paint.
void showWindow(TForm1& form);

QStringList listedNames(const TForm1& form);
QStringList selectorEntries(const TForm1& form);

// Picks an entry of the CD selector as the user does, with the keyboard.
void chooseCd(TForm1& form, const QString& entry);
// Clicks a check box as the user does.
void click(QWidget* widget);

using DialogHandler = std::function<void(QWidget*)>;

// Runs action; each modal dialog that opens meanwhile goes to the next handler in turn and is
// closed afterwards if it is still open (one beyond the handlers is closed unhandled).
// Returns how many modal dialogs appeared.
int withModalDialogs(const std::function<void()>& action, const std::vector<DialogHandler>& handlers);

// The same for one dialog: false when none appeared.
bool withModalDialog(const std::function<void()>& action, const DialogHandler& inspect);

// Presses the push button of a dialog that carries this caption.
void pressButton(QWidget* dialog, const QString& caption);

// Chooses a file in one of the window's file dialogs and confirms it.
void chooseFile(QWidget* dialog, const QString& path);
// The same for several files of one folder, in a dialog that takes several.
void chooseFiles(QWidget* dialog, const QStringList& paths);

// Writes a menu executable whose ZVDATA entries hold titles of these names, in this order.
struct MenuEntry {
    QString name; // e.g. "ZV012G"
    std::vector<std::string> titles;
};
QString writeMenu(const QTemporaryDir& folder, const std::vector<MenuEntry>& entries,
                  const QString& fileName = QStringLiteral("menu95.exe"));

// The names of the catalogue's records, in record order.
std::vector<std::string> recordNames(const zv::ZVDatabase& database);

} // namespace zvtest
