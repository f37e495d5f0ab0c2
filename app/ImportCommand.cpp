// File, Import...: the titles of CD menu executables and CD images merged into the catalogue on show.
#include "core/Commands.h"
#include "zelvador1.h"

void TForm1::Import1Click() {
    commands->import.run();
}

void TForm1::ImportFromMenu(const QString& path) {
    ImportFromMenus({path});
}

void TForm1::ImportFromMenus(const QStringList& paths) {
    commands->import.importSources(paths);
}
