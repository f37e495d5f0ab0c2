#pragma once

#include <QString>
#include <functional>
#include <string>

namespace zvtest {

// How a child process ended and what its work said.
struct ChildResult {
    // The exit status; 128 plus the signal for a child killed by a signal.
    int exitStatus = -1;
    std::string output;
};

// Runs work in a child process, as the unprivileged user "nobody" when the tests run as root, so
// that file permissions hold there as they do for any user. The child exits 0 after work returns
// its text, 1 when work throws, 3 when it could not give up root.
ChildResult runAsUser(const std::function<std::string()>& work);

// Gives path to the user runAsUser runs as (nothing to do unless root).
void handToUser(const QString& path);

} // namespace zvtest
