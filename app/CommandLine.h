#pragma once

#include <QString>
#include <optional>

namespace zv {

// What the command line asks of a run of the window.
struct StartRequest {
    // The catalogue named on the command line; empty when none was.
    QString file;
};

// Answers --help and --version on standard output, before any window or display is needed.
// Gives the exit status when it answered, nothing when the window is to start.
std::optional<int> answerInformationOptions(int argc, char** argv);

// Reads the command line before the application object is made, so that a wrong one is told
// without a display: on standard error, with the exit status in exitStatus. Qt's own options
// (-platform NAME, -style=NAME, ...) are passed over, for the application object to take.
std::optional<StartRequest> readStartRequest(int argc, char** argv, int& exitStatus);

} // namespace zv
