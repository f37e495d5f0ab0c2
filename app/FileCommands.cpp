// The file commands of the main window: Open, Save, Save As, Exit, closing by the frame, Export.
#include "ZelvadorApplication.h"
#include "core/Commands.h"
#include "zelvador1.h"

#include <QCloseEvent>
#include <QCoreApplication>

void TForm1::Open1Click() {
    commands->open.run();
}

void TForm1::OpenDatabase(const QString& path) {
    commands->open.openFile(path);
}

void TForm1::Save1Click() {
    commands->save.run();
}

void TForm1::SaveAs1Click() {
    commands->saveAs.run();
}

bool TForm1::ChangesMayGo() {
    return commands->save.changesMayGo();
}

void TForm1::Exit1Click() {
    if (!ChangesMayGo())
        return;
    // The catalogue goes with the window when the program ends.
    exiting = true;
    close();
    QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An error on the way (shown by runGuarded) keeps the window and its changes, as in Exit.
    bool mayClose = exiting;
    if (!mayClose)
        zv::runGuarded([&] { mayClose = ChangesMayGo(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    saveWindowState();
    event->accept();
}

void TForm1::Export1Click() {
    commands->exportCatalogue.run();
}
