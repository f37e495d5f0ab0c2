#include "Cli.h"
#include "Commands.h"

namespace zvtool {

int commandEntries(const QStringList&) {
    throw Failure{QStringLiteral("entries: not available yet")};
}
int commandImport(const QStringList&) {
    throw Failure{QStringLiteral("import: not available yet")};
}

} // namespace zvtool
