// The import of a large menu, against zlib alone decompressing the same payloads.
#include "BenchData.h"
#include "Generate.h"

#include "menuimport/MenuImport.h"

#include <QFile>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

// Entries and seed go to both generators, so that the menu file and the zlib payloads come from
// the same input.
constexpr int kMenuEntries = 300;
constexpr std::uint64_t kMenuSeed = 7;
constexpr uLongf kPayloadLimit = 64000;

const std::vector<zvgen::StoredEntry>& menuEntries() {
    static const auto entries = zvgen::generateMenuEntries(kMenuEntries, 0, kMenuSeed);
    return entries;
}

const QString& menuFile() {
    // The file is written once, on first use, and closed when the lambda returns, before an import
    // can open it.
    static const QString path = [] {
        const QString file = bench::scratchFolder() + "/menu95.exe";
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(zvgen::generateMenu(kMenuEntries, 0, kMenuSeed));
        return file;
    }();
    return path;
}

void BM_ImportMenu(benchmark::State& state) {
    const QString& path = menuFile();
    std::int32_t titles = 0;
    for (auto _ : state) {
        auto database = std::make_unique<zv::ZVDatabase>();
        zv::MenuImport import(*database, zv::ImportCallbacks{});
        import.run(path);
        // Kept outside the loop's database, which is gone when the counters are set.
        titles = database->GetCount();
        state.PauseTiming(); // freeing the titles is not part of the import
        database.reset();
        state.ResumeTiming();
    }
    state.counters["titles"] = titles;
    state.counters["entries"] = kMenuEntries;
}
BENCHMARK(BM_ImportMenu)->Unit(benchmark::kMillisecond);

void BM_ZlibAlone(benchmark::State& state) {
    std::vector<Bytef> out(kPayloadLimit);
    const auto& entries = menuEntries();
    int compressed = 0;
    for (auto _ : state) {
        // Starts again in each round, so zlib_entries is the number for one round whatever the
        // number of iterations.
        compressed = 0;
        for (const auto& entry : entries) {
            if (!entry.compressed)
                continue;
            // uncompress takes the room in the buffer from here and overwrites it with the length
            // it produced, so it is set anew for each entry.
            uLongf size = kPayloadLimit;
            uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(entry.bytes.constData()),
                       uLong(entry.bytes.size()));
            benchmark::DoNotOptimize(out.data());
            ++compressed;
        }
    }
    state.counters["zlib_entries"] = compressed;
}
BENCHMARK(BM_ZlibAlone)->Unit(benchmark::kMillisecond);

} // namespace
