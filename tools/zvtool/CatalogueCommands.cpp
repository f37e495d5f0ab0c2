#include "Cli.h"
#include "Commands.h"

namespace zvtool {

int commandInfo(const QStringList&) {
    throw Failure{QStringLiteral("info: not available yet")};
}
int commandList(const QStringList&) {
    throw Failure{QStringLiteral("list: not available yet")};
}
int commandExport(const QStringList&) {
    throw Failure{QStringLiteral("export: not available yet")};
}
int commandSearch(const QStringList&) {
    throw Failure{QStringLiteral("search: not available yet")};
}

} // namespace zvtool
