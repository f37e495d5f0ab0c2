// File > Open Recent: the catalogues last opened or saved, the latest first.
#include "WindowSettings.h"
#include "ZelvadorApplication.h"
#include "core/Commands.h"
#include "zelvador1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

void TForm1::rememberFile(const QString& path) {
    zv::remembered::addRecentFile(QFileInfo(path).absoluteFilePath());
    fillRecentMenu();
}

// Filled anew each time it opens: a catalogue that is gone (a folder removed, a drive not there)
// is shown greyed, and comes back when it is there again.
void TForm1::fillRecentMenu() {
    OpenRecent1->clear();
    const QStringList files = zv::remembered::recentFiles();
    OpenRecent1->menuAction()->setEnabled(!files.isEmpty());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        QAction* entry =
            OpenRecent1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setEnabled(QFileInfo(path).isFile());
        connect(entry, &QAction::triggered, this,
                [this, path] { zv::runGuarded([&] { OpenRecentFile(path); }); });
    }
    OpenRecent1->addSeparator();
    QAction* clear = OpenRecent1->addAction(QCoreApplication::translate("TForm1", "&Clear"));
    clear->setObjectName(QStringLiteral("ClearRecent1"));
    connect(clear, &QAction::triggered, this, [this] { zv::runGuarded([&] { ClearRecentFiles(); }); });
}

void TForm1::OpenRecentFile(const QString& path) {
    commands->openRecent.run(path);
}

void TForm1::ClearRecentFiles() {
    zv::remembered::clearRecentFiles();
    fillRecentMenu();
}
