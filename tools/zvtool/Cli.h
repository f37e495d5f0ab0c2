#pragma once

#include "platform/FileIdentity.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>

namespace zv {
class ZVDatabase;
}

// What every zvtool command shares: exit statuses, failures and output.
namespace zvtool {

constexpr int kExitOk = 0;
constexpr int kExitNoHits = 1;
constexpr int kExitFailure = 2;
// An import of several sources of which some could not be read; the others were saved.
constexpr int kExitPartly = 3;

// Bad usage or a file that cannot be read or written: main prints "zvtool: " + message, exits 2.
struct Failure {
    QString message;
};

// Raw bytes to standard output (texts of the catalogue are code-page bytes).
void writeOut(std::string_view bytes);
// A line of standard output that carries texts from a file: our own fields as they are, the file's
// texts in UTF-8 with every control character as \xNN, so that one title stays one line and a
// file cannot drive the terminal. One buffer serves every line.
class ShownLine {
public:
    ShownLine& ours(std::string_view utf8);
    ShownLine& text(std::string_view codePageText);
    ShownLine& text(QStringView decoded);
    // Adds the line end, writes the line and starts the next.
    void write();

private:
    std::string line;
};
// A message to standard error, as UTF-8, every control character but its line breaks as \xNN
// (as ShownLine writes them).
void writeErr(const QString& line);
// Flushes standard output: empty when everything written so far arrived, else the reason.
QString standardOutputFailure();

// Whether a catalogue operand stands for standard input ('-').
inline bool isStandardInput(const QString& operand) {
    return operand == QLatin1String("-");
}

// The one catalogue of this run, empty until loaded; freed when the process ends.
zv::ZVDatabase& runCatalogue();
// Reads the catalogue file at path (standard input for '-') into runCatalogue(); Failure
// "<command>: ..." when it cannot, also when path is no regular file.
// Says first on standard error when a save of that file did not finish (warnOfLeftBackup).
// readIdentity, when given, receives the identity of the file as it was read.
zv::ZVDatabase& loadCatalogue(const QString& command, const QString& path,
                              std::optional<zv::FileIdentity>* readIdentity = nullptr);
// Names on standard error the backup that a save of path left when it did not finish.
void warnOfLeftBackup(const QString& command, const QString& path);

} // namespace zvtool
