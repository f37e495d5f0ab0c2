#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The core tests' programs, and the zvtool runs they start, keep what goes to the user's cache
// (the catalogues' indexes, save backups) in a folder of this run, never in the user's own.
int main(int argc, char** argv) {
    const QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
