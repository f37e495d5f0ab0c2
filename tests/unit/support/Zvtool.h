#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace zvtest {

// How a run of zvtool ended: its exit status (-1 when it did not run or did not exit normally)
// and what it printed.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

ToolRun zvtool(const QStringList& args,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace zvtest
