// Per-title costs of the catalogue operations at 10 000, 100 000 and 1 000 000 titles.
#include "BenchData.h"

#include "catalogue/TitleMatch.h"
#include "catalogue/WriteToPath.h"
#include "text/Rtf.h"

#include <QFile>
#include <memory>
#include <numeric>

namespace {

void BM_Load(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    // Fetched before the loop, so that generating and writing the catalogue on first use stays out
    // of the measured time.
    const QString& path = bench::catalogueFile(titles);
    for (auto _ : state) {
        auto database = std::make_unique<zv::ZVDatabase>();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        database->LoadFromFile(file);
        benchmark::DoNotOptimize(database->GetCount());
        state.PauseTiming(); // freeing the records is not part of the load
        database.reset();
        state.ResumeTiming();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_Load)->Apply(bench::titleCounts);

// The window's Save: temporary file, fsync, rename.
void BM_Save(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    const auto database = bench::loadCatalogue(titles);
    const QString path = bench::scratchFolder() + "/saved.zdb";
    for (auto _ : state)
        zv::saveCatalogueFile(*database, path);
    bench::reportPerTitle(state, titles);
    QFile::remove(path);
}
BENCHMARK(BM_Save)->Apply(bench::titleCounts);

// The same bytes without the sync to disk, as cp writes them.
void BM_SaveUnsynced(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    const auto database = bench::loadCatalogue(titles);
    const QString path = bench::scratchFolder() + "/saved.zdb";
    for (auto _ : state) {
        // Opened inside the loop and closed by its destructor at the end of each round, so both
        // are part of the time.
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        database->SaveToFile(file);
    }
    bench::reportPerTitle(state, titles);
    QFile::remove(path);
}
BENCHMARK(BM_SaveUnsynced)->Apply(bench::titleCounts);

void BM_Export(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    const auto database = bench::loadCatalogue(titles);
    const QString path = bench::scratchFolder() + "/export.txt";
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        database->ExportToFile(file);
    }
    // Read after the loop, when the last round's QFile has closed and written everything out, and
    // before the file is removed.
    state.counters["export_MB"] = double(QFile(path).size()) / 1e6;
    bench::reportPerTitle(state, titles);
    QFile::remove(path);
}
BENCHMARK(BM_Export)->Apply(bench::titleCounts);

// Each round sorts the catalogue in the order of the file, as after an import or an open.
void BM_SortByName(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting changes the order of the records, so each round needs a fresh load; a second
        // sort of the same database would start from sorted titles.
        auto database = bench::loadCatalogue(titles);
        state.ResumeTiming();
        database->SortByName();
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_SortByName)->Apply(bench::titleCounts);

// A CD that is not in the catalogue: answered from the counts per CD and category.
void BM_HasEntries(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    const auto database = bench::loadCatalogue(titles);
    for (auto _ : state)
        benchmark::DoNotOptimize(database->HasEntries(5000, zv::kCategoryGame));
    // When the lookup takes the same time at every size, per_title falls tenfold from 10 000
    // titles to 100 000, and again to 1 000 000.
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_HasEntries)->Apply(bench::titleCounts);

void BM_DeleteEntries(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The deletion uses up its own input: after one round CD 1 has no games left, so the next
        // round starts from a new load.
        auto database = bench::loadCatalogue(titles);
        state.ResumeTiming();
        database->DeleteEntries(1, zv::kCategoryGame);
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_DeleteEntries)->Apply(bench::titleCounts);

// An import that replaces the titles of every CD and category: 3000 marks, then one pass.
void BM_ReplaceEveryCd(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto database = bench::loadCatalogue(titles);
        state.ResumeTiming();
        // CDs 1 to 1000 in three categories give the 3000 pairs; a pair without titles costs only
        // the lookup and is not marked.
        for (std::int32_t cd = 1; cd <= 1000; ++cd)
            for (const std::uint8_t category :
                 {zv::kCategoryApplication, zv::kCategoryGame, zv::kCategoryVarious})
                if (database->HasEntries(cd, category))
                    database->MarkEntriesDeleted(cd, category);
        // Has to follow the last mark, as the titles of all marked pairs go in this one call.
        database->DeleteMarkedEntries();
        benchmark::DoNotOptimize(database->GetCount());
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_ReplaceEveryCd)->Apply(bench::titleCounts);

// Shared body of the two search benchmarks: loads the catalogue once, then repeats the same search
// over every row of it.
void search(benchmark::State& state, zv::SearchField field, std::string_view needle) {
    const std::int64_t titles = state.range(0);
    const auto database = bench::loadCatalogue(titles);
    std::vector<std::int32_t> rows(std::size_t(database->GetCount()));
    // Numbers the rows from 0 to count - 1, so a catalogue of 4 titles gives 0, 1, 2, 3 and
    // nothing is filtered out before the search.
    std::iota(rows.begin(), rows.end(), 0);
    // Lives outside the loop because the last round's count is reported below.
    std::size_t found = 0;
    for (auto _ : state)
        found = zv::SearchRows(*database, rows, field, needle).size();
    state.counters["found"] = double(found);
    bench::reportPerTitle(state, titles);
}

void BM_SearchName(benchmark::State& state) {
    search(state, zv::SearchField::Name, "NINJA PLANET");
}
BENCHMARK(BM_SearchName)->Apply(bench::titleCounts);

void BM_SearchDescription(benchmark::State& state) {
    search(state, zv::SearchField::Description, "Fractal galaxy");
}
BENCHMARK(BM_SearchDescription)->Apply(bench::titleCounts);

// The part of the description search that reads RTF: every RTF description to its shown text.
void BM_RtfToText(benchmark::State& state) {
    const std::int64_t titles = state.range(0);
    const auto database = bench::loadCatalogue(titles);
    // The RTF texts are picked out and copied before the loop, so neither reading the database nor
    // the isRtf test is timed.
    std::vector<std::string> rtf;
    std::int64_t bytes = 0;
    // An absent description is false and ends the test before it is dereferenced.
    for (std::int32_t i = 0; i < database->GetCount(); ++i)
        if (const zv::Text description = database->GetItem(i).GetDescription();
            description && zv::rtf::isRtf(*description)) {
            bytes += std::int64_t(description->size());
            rtf.push_back(*description);
        }
    for (auto _ : state)
        for (const std::string& text : rtf)
            benchmark::DoNotOptimize(zv::rtf::toPlainText(text));
    // The library wants the total for the whole run: 2 MB of RTF over 50 rounds is 100 MB, which
    // it divides by the time.
    state.SetBytesProcessed(bytes * state.iterations());
    // Divided by all titles, also those whose description is not RTF.
    bench::reportPerTitle(state, titles);
}
BENCHMARK(BM_RtfToText)->Apply(bench::titleCounts);

} // namespace
