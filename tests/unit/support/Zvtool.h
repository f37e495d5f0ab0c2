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

// Standard input is a closed pipe: no terminal to ask on. A run that takes longer than waitMs
// counts as not run.
ToolRun zvtool(const QStringList& args,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               int waitMs = 60000);

// Reads json as one document with Python's json module (strict: UTF-8, no raw control
// character in a string, nothing after the document) and gives the value of the Python
// expression (of the document d) back as compact JSON in ASCII, keys in their order; or a text
// beginning "not JSON" with the reason.
std::string readBackJson(const std::string& json, const char* expression = "d");

} // namespace zvtest
