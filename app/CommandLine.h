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

// Reads the command line the application object has left (Qt's own options taken away).
// A wrong command line is told on standard error, with the exit status in exitStatus.
std::optional<StartRequest> readStartRequest(const QStringList& arguments, int& exitStatus);

} // namespace zv
