// Showing one description in the window, from the click on its title until the view has been
// painted: a description of any size or shape must come back to the user within 0.2 s.
#include "BenchData.h"

#include "app/zelvador1.h"
#include "catalogue/WriteToPath.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <string>

namespace {

// One description to show. The name is both the title in the list, by which rowOf finds it, and
// the label of the benchmark, so names must be unique.
struct Shape {
    const char* name;
    std::string description;
};

// Has no space or line end at which the view could wrap. The alphabet is added 36 bytes at a time
// and the overshoot cut off: 65 536 bytes take 1821 additions, of which the last 20 bytes go.
std::string unbrokenLine(std::size_t bytes) {
    std::string line;
    line.reserve(bytes);
    while (line.size() < bytes)
        line += "abcdefghijklmnopqrstuvwxyz0123456789";
    line.resize(bytes);
    return line;
}

// Adds whole lines until the size is reached, so the text may be slightly longer than asked.
std::string manyLines(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "A line of an ordinary description, as a menu gives it, with some words.\r\n";
    return text;
}

// 6400 font-size changes in 64 KB, to sizes from 4 to 1600 points.
std::string rtfOfManySizes() {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    // RTF gives \fs in half-points: i = 0 writes 8 for 4 points, i = 1 writes 45 for 22.5, and i =
    // 87 wraps round to 35. Neighbouring runs thus never share a size.
    for (int i = 0; i < 6400; ++i)
        rtf += "\\fs" + std::to_string(8 + (i * 37) % 3192) + " size ";
    return rtf + "}";
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"ordinary 2 KB", manyLines(2 * 1024)},
        {"unbroken line 64 KB", unbrokenLine(64 * 1024)},
        {"unbroken line 512 KB", unbrokenLine(512 * 1024)},
        {"unbroken line 4 MB", unbrokenLine(4 * 1024 * 1024)},
        {"lines 4 MB", manyLines(4 * 1024 * 1024)},
        {"RTF 6400 font sizes in 64 KB", rtfOfManySizes()},
        {"RTF 4 MB", "{\\rtf1\\ansi " + manyLines(4 * 1024 * 1024) + "}"},
        {"1M line ends", std::string(1024 * 1024, '\n')},
        {"RTF 1M paragraphs", "{\\rtf1 " +
                                  [] {
                                      std::string pars;
                                      for (int i = 0; i < 1000000; ++i)
                                          pars += "\\par ";
                                      return pars;
                                  }() +
                                  "}"},
    };
    return all;
}

// A window over a catalogue of one title per shape, with the list on the first title.
TForm1& window() {
    // Built on first use and kept, so the shapes share one window and its start-up is paid once,
    // outside the timed part.
    static std::unique_ptr<TForm1> form = [] {
        zv::ZVDatabase database;
        for (const Shape& shape : shapes()) {
            auto record = std::make_unique<zv::ZVData>();
            record->SetCdNumber(1);
            record->SetCategory(2);
            record->SetName(shape.name);
            record->SetDescription(shape.description);
            database.AppendRecord(std::move(record));
        }
        database.AddCdLabel("Zelvador 01");
        const QString folder = bench::scratchFolder() + QStringLiteral("/descriptions");
        QDir().mkpath(folder);
        zv::saveCatalogueFile(database, folder + QStringLiteral("/zelvador.zdb"));
        // The window opens the catalogue of the working folder, so the folder must be set before
        // the form is made.
        QDir::setCurrent(folder);
        auto opened = std::make_unique<TForm1>();
        opened->show();
        while (!opened->startUpFinished())
            QApplication::processEvents();
        return opened;
    }();
    return *form;
}

// Looks the title up by its shown text, so nothing depends on the order of the list. Gives -1 when
// no row has that name.
int rowOf(TForm1& form, const char* name) {
    const auto* model = form.ZVDataList->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == QLatin1String(name))
            return row;
    return -1;
}

void BM_ShowDescription(benchmark::State& state) {
    const Shape& shape = shapes()[std::size_t(state.range(0))];
    state.SetLabel(shape.name);
    TForm1& form = window();
    const int row = rowOf(form, shape.name);
    const int other = rowOf(form, shapes().front().name);
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        form.ZVDataList->setCurrentIndex(form.ZVDataList->model()->index(row, 0));
        QApplication::processEvents();
        // Paints at once instead of queuing a paint event, so the clock stops only after the text
        // is drawn.
        form.RichEdit1->viewport()->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        // Untimed return to the first shape, so that the next selection of a later shape is a
        // change again.
        form.ZVDataList->setCurrentIndex(form.ZVDataList->model()->index(other, 0));
        QApplication::processEvents();
    }
    // The first showing loads the fonts: the slowest is what the goal of 0.2 s holds.
    state.counters["slowest_ms"] = slowest * 1000;
}
// The range is the index into shapes(), whose nine entries are 0 to 8; a shape added there needs a
// higher end here.
BENCHMARK(BM_ShowDescription)
    ->DenseRange(0, 8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

} // namespace
