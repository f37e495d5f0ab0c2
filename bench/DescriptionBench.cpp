// Showing one description in the window, from the click on its title until the view has been
// painted: a description of any size or shape must come back to the user within 0.2 s.
#include "BenchData.h"

#include "app/zelvador1.h"
#include "catalogue/WriteToPath.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTextEdit>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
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
// The window's controls by their object names.
QListView* listOf(const TForm1& form) {
    return form.findChild<QListView*>(QStringLiteral("ZVDataList"));
}

QTextEdit* descriptionOf(const TForm1& form) {
    return form.findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
}

QAction* scriptActionOf(const TForm1& form) {
    return form.findChild<QAction*>(QStringLiteral("Script1"));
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

int rowOf(TForm1& form, const char* name) {
    const auto* model = listOf(form)->model();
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
        listOf(form)->setCurrentIndex(listOf(form)->model()->index(row, 0));
        QApplication::processEvents();
        descriptionOf(form)->viewport()->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        listOf(form)->setCurrentIndex(listOf(form)->model()->index(other, 0));
        QApplication::processEvents();
    }
    // The first showing loads the fonts: the slowest is what the goal of 0.2 s holds.
    state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_ShowDescription)
    ->DenseRange(0, 8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

constexpr std::uint32_t kHugeText = 300u * 1000 * 1000;

void writeInt32(QFile& file, std::uint32_t value) {
    const char bytes[4] = {char(value & 0xff), char(value >> 8 & 0xff), char(value >> 16 & 0xff),
                           char(value >> 24 & 0xff)};
    file.write(bytes, 4);
}

// A text field of size bytes of ordinary lines, written a piece at a time.
void writeLines(QFile& file, std::uint32_t size) {
    writeInt32(file, size);
    const std::string piece = manyLines(std::size_t(1) << 20);
    for (std::uint32_t left = size; left > 0;) {
        const auto part = std::min<std::uint32_t>(left, std::uint32_t(piece.size()));
        file.write(piece.data(), qint64(part));
        left -= part;
    }
}

void writeRecord(QFile& file, const char* name, std::uint32_t longTexts) {
    writeInt32(file, 1);
    file.write("\x02", 1);
    writeInt32(file, std::uint32_t(std::strlen(name)));
    file.write(name);
    for (int field = 0; field < 5; ++field) // subject, size, publisher, OS, memory
        writeInt32(file, 0);
    writeLines(file, longTexts);
    writeInt32(file, 1);
    writeLines(file, longTexts);
}

// A window over a catalogue file of a small title and one with a description and a script of
// 300 MB each, on the small title.
TForm1& hugeTitleWindow() {
    static std::unique_ptr<TForm1> form = [] {
        const QString folder = bench::scratchFolder() + QStringLiteral("/huge-title");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/zelvador.zdb"));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the catalogue of the huge title");
        file.write("RW2\0", 4);
        writeInt32(file, 2);
        writeRecord(file, "A small title", 100);
        writeRecord(file, "Huge", kHugeText);
        if (!file.flush())
            throw std::runtime_error("cannot write the catalogue of the huge title");
        file.close();
        QDir::setCurrent(folder);
        auto opened = std::make_unique<TForm1>();
        opened->show();
        while (!opened->startUpFinished())
            QApplication::processEvents();
        return opened;
    }();
    return *form;
}

// A figure of the process from /proc/self/status, in KiB.
std::int64_t statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return -1;
}

// From the click on a title whose description and script are 300 MB each until its description
// is painted and the Script item set: under 50 ms and 16 MB more memory at the peak than before.
void BM_ShowHugeTitle(benchmark::State& state) {
    TForm1& form = hugeTitleWindow();
    const auto* model = listOf(form)->model();
    double slowest = 0;
    std::int64_t mostKiB = 0;
    for (auto _ : state) {
        // The peak resident memory is set back to what the process holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = statusKiB("VmRSS");
        QElapsedTimer clock;
        clock.start();
        listOf(form)->setCurrentIndex(model->index(1, 0));
        QApplication::processEvents();
        descriptionOf(form)->viewport()->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        mostKiB = std::max(mostKiB, statusKiB("VmHWM") - before);
        if (!scriptActionOf(form)->isEnabled())
            state.SkipWithError("the Script item is not enabled");
        listOf(form)->setCurrentIndex(model->index(0, 0));
        QApplication::processEvents();
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["extra_peak_MiB"] = double(mostKiB) / 1024;
}
BENCHMARK(BM_ShowHugeTitle)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();

} // namespace
