/*
 * Makes the catalogues the benchmarks run on and reports their results per title. The bytes of
 * each size are generated and saved to memory once, the file is written from those bytes, and a
 * load reads that file, so later calls for the same size find the earlier work in static maps. A
 * std::map leaves its elements in place when others are added, so the returned references stay
 * valid.
 */
#include "BenchData.h"

#include "Generate.h"

#include "catalogue/WriteToPath.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::uint64_t kSeed = 20;

} // namespace

void titleCounts(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

const QString& scratchFolder() {
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

const QByteArray& catalogueBytes(std::int64_t titles) {
    static std::map<std::int64_t, QByteArray> built;
    auto it = built.find(titles);
    if (it == built.end()) {
        zv::ZVDatabase database;
        zvgen::generateCatalogue(database, titles, kSeed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        database.SaveToFile(buffer);
        it = built.emplace(titles, std::move(bytes)).first;
    }
    return it->second;
}

const QString& catalogueFile(std::int64_t titles) {
    static std::map<std::int64_t, QString> written;
    auto it = written.find(titles);
    if (it == written.end()) {
        const QString folder = scratchFolder() + "/catalogue-" + QString::number(titles);
        QDir().mkpath(folder);
        const QString path = folder + "/zelvador.zdb";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(catalogueBytes(titles)) != catalogueBytes(titles).size())
            throw std::runtime_error("cannot write the benchmark catalogue");
        // Reached only after a full write, so a size whose write failed is not remembered.
        it = written.emplace(titles, path).first;
    }
    return it->second;
}

std::unique_ptr<zv::ZVDatabase> loadCatalogue(std::int64_t titles) {
    auto database = std::make_unique<zv::ZVDatabase>();
    QFile file(catalogueFile(titles));
    file.open(QIODevice::ReadOnly);
    database->LoadFromFile(file);
    return database;
}

void reportPerTitle(benchmark::State& state, std::int64_t titles) {
    // Rate over all iterations, inverted: 100 000 titles in rounds of 50 ms are 2 000 000 titles a
    // second, shown as 0.5 µs per title.
    state.counters["per_title"] = benchmark::Counter(
        double(titles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(catalogueBytes(titles).size()) / 1e6;
}

} // namespace bench
