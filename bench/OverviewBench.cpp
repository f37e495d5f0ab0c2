// "CD overview" opened over a large catalogue: from the command to the dialog painted, its CDs
// counted and its names on several CDs found. Runs offscreen.
#include "BenchData.h"

#include "app/zelvador1.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QWindow>

namespace {

void BM_CdOverviewOpen(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    QDir::setCurrent(QFileInfo(bench::catalogueFile(titles)).path());
    TForm1 window;
    window.show();
    while (!window.startUpFinished())
        QApplication::processEvents();
    auto* command = window.findChild<QAction*>(QStringLiteral("CdOverview1"));
    for (auto _ : state) {
        command->trigger();
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("CdOverviewDlg"));
        while (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            QApplication::processEvents();
        dialog->repaint();
        state.PauseTiming();
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_CdOverviewOpen)->Apply(bench::titleCounts);

} // namespace
