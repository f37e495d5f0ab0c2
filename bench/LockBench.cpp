// What one writer at a time costs a save: taking and releasing the writer's lock of a catalogue
// (an open, an flock, the look that the path still names the file, a close).
#include "BenchData.h"

#include "platform/WriterLock.h"

#include <QFile>

namespace {

void BM_WriterLock(benchmark::State& state) {
    const QString path = bench::scratchFolder() + "/locked.zdb";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("RW2\0\0\0\0\0", 8);
    file.close();
    for (auto _ : state) {
        const zv::WriterLock lock = zv::WriterLock::Take(path);
        benchmark::DoNotOptimize(lock.held());
    }
    QFile::remove(path);
}
BENCHMARK(BM_WriterLock)->Unit(benchmark::kMicrosecond);

// A catalogue not made yet: its folder is locked instead.
void BM_WriterLockOfANewFile(benchmark::State& state) {
    const QString path = bench::scratchFolder() + "/not-there-yet.zdb";
    for (auto _ : state) {
        const zv::WriterLock lock = zv::WriterLock::Take(path);
        benchmark::DoNotOptimize(lock.held());
    }
}
BENCHMARK(BM_WriterLockOfANewFile)->Unit(benchmark::kMicrosecond);

} // namespace
