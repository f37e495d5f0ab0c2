// The window opening a large catalogue from its working folder and showing the list, and the
// rebuild of the title list when a category box is ticked. Runs offscreen.
#include "BenchData.h"

#include "app/zelvador1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

void BM_WindowOpenAndShow(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    // Has to come before the window is made, as the window opens the catalogue of the working
    // folder.
    QDir::setCurrent(QFileInfo(bench::catalogueFile(titles)).path());
    for (auto _ : state) {
        auto window = std::make_unique<TForm1>();
        window->show();
        while (!window->startUpFinished())
            QApplication::processEvents();
        benchmark::DoNotOptimize(window->catalogue().GetCount());
        state.PauseTiming();
        window.reset();
        // Runs what the closed window left in the event queue while the clock is stopped, so that
        // it does not count in the next round.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_WindowOpenAndShow)->Apply(bench::titleCounts);

void BM_FillTitleList(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    QDir::setCurrent(QFileInfo(bench::catalogueFile(titles)).path());
    TForm1 window;
    window.show();
    while (!window.startUpFinished())
        QApplication::processEvents();
    // The user's click: the browsing state takes the tick and the list is rebuilt.
    auto* games = window.findChild<QCheckBox*>(QStringLiteral("CheckGame"));
    for (auto _ : state) {
        games->click();
        QApplication::processEvents();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_FillTitleList)->Apply(bench::titleCounts);

} // namespace

int main(int argc, char** argv) {
    // Read when QApplication is constructed, so it must be set before; afterwards it would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
