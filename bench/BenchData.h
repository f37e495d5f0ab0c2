#pragma once

#include "catalogue/Database.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace bench {

// The sizes every per-title benchmark runs at.
void titleCounts(benchmark::internal::Benchmark* b);

// A generated catalogue of `titles` titles, built once per size and kept for the run.
const QByteArray& catalogueBytes(std::int64_t titles);
// The same catalogue as a file in a folder of its own.
const QString& catalogueFile(std::int64_t titles);
std::unique_ptr<zv::ZVDatabase> loadCatalogue(std::int64_t titles);

// A folder for files the benchmarks write; removed at exit.
const QString& scratchFolder();

// Seconds per title, so that the growth with the size shows.
void reportPerTitle(benchmark::State& state, std::int64_t titles);

} // namespace bench
