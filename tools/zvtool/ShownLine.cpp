/*
 * Builds one output line in a buffer: ours appends text unchanged, both forms of text append it
 * with control characters escaped, and write sends the line out and empties the buffer for the
 * next.
 */
#include "Cli.h"

#include "platform/Utf8Text.h"

namespace zvtool {

ShownLine& ShownLine::ours(std::string_view utf8) {
    line += utf8;
    return *this;
}

ShownLine& ShownLine::text(std::string_view codePageText) {
    zv::codepage::appendUtf8(line, codePageText, zv::codepage::Controls::Escaped);
    return *this;
}

ShownLine& ShownLine::text(QStringView decoded) {
    zv::codepage::appendUtf8(line, decoded, zv::codepage::Controls::Escaped);
    return *this;
}

void ShownLine::write() {
    line += '\n';
    writeOut(line);
    line.clear();
}

} // namespace zvtool
