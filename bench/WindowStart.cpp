// The window from the program's start to its title list shown, as a whole process: the main
// window as the program makes it, leaving (without tidying up) once the list has been painted.
// Run it in the folder of a zelvador.zdb, under an X server, beside `zvtool info` on that file.
// With ZV_BENCH_WHOLE=1 it leaves only once the whole catalogue is read behind the first screen
// too: the window's peak memory.
#include "app/ZelvadorApplication.h"
#include "app/zelvador1.h"
#include "core/CatalogueDocument.h"
#include "core/StartRead.h"

#include <QListView>
#include <QTimer>
#include <cstdlib>

int main(int argc, char** argv) {
    // As the program does: the catalogue read while Qt starts.
    const zv::StartRead startRead(QStringLiteral("zelvador.zdb"));
    zv::ZelvadorApplication application(argc, argv);
    TForm1 form;
    form.show();
    const bool whole = qEnvironmentVariableIntValue("ZV_BENCH_WHOLE") == 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!form.startUpFinished() || (whole && !form.document().isComplete()))
            return;
        form.repaint();
        std::_Exit(form.findChild<QListView*>(QStringLiteral("ZVDataList"))->model()->rowCount() > 0 ? 0 : 1);
    });
    poll.start(1);
    return application.exec();
}
