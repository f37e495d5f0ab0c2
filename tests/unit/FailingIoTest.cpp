// Saves and exports whose writes fail on the way: a full file system in the middle of the
// file, a device that stops taking bytes, a full device behind zvtool. The user gets the
// system's reason and the previous file stays as it was.
#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "platform/Errors.h"
#include "unit/support/Files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int kTitles = 40;
constexpr std::size_t kDescriptionSize = 2000;

void fill(zv::ZVDatabase& database) {
    for (int i = 0; i < kTitles; ++i) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(1 + i % 3);
        record->SetCategory(zv::kCategoryGame);
        record->SetName("Title " + std::to_string(kTitles - i));
        record->SetDescription(std::string(kDescriptionSize, char('a' + i % 26)));
        const std::string label = record->CdLabel();
        database.AppendRecord(std::move(record));
        database.AddCdLabel(label);
    }
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zv::ZVError& error) {
        return error.what();
    }
    return {};
}

// Files written by this process may not grow past `bytes` (writes fail with EFBIG, as on a
// full disk) until the object goes. Works for root too, unlike a read-only folder.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool isActive() const { return active; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
    bool active = false;
};

struct WriteCase {
    const char* name;
    bool exportText; // the text export, else the catalogue file
    rlim_t limit;    // bytes the file system takes before it is full
};

class FullFileSystem : public testing::TestWithParam<WriteCase> {};

TEST_P(FullFileSystem, KeepsThePreviousFileAndLeavesNoTemporaryFile) {
    const WriteCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(c.exportText ? "zelvador.txt" : "zelvador.zdb");
    const QByteArray previous = "the previous file, which must survive";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    zv::ZVDatabase database;
    fill(database);

    std::string error;
    {
        const FileSizeLimit limit(c.limit);
        ASSERT_TRUE(limit.isActive());
        error = errorOf([&] {
            if (c.exportText)
                zv::exportCatalogueFile(database, path);
            else
                zv::saveCatalogueFile(database, path);
        });
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(zvtest::fileBytes(path), previous);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});
    // Neither writer moves a record, whether or not it could write everything.
    ASSERT_EQ(database.GetCount(), kTitles);
    for (int i = 0; i < database.GetCount(); ++i)
        EXPECT_EQ(database.GetItem(i).GetName(), "Title " + std::to_string(kTitles - i));
}

INSTANTIATE_TEST_SUITE_P(FailingIo, FullFileSystem,
                         testing::Values(WriteCase{"saveNothingFits", false, 0},
                                         WriteCase{"saveFullInTheHeader", false, 5},
                                         WriteCase{"saveFullInARecord", false, 30000},
                                         WriteCase{"exportNothingFits", true, 0},
                                         WriteCase{"exportFullInTheHeader", true, 50},
                                         WriteCase{"exportFullInARecord", true, 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FailingIo, ThePreviousCatalogueStillLoadsAfterAFailedSave) {
    QTemporaryDir folder;
    const QString path = folder.filePath("zelvador.zdb");
    zv::ZVDatabase small;
    fill(small);
    zv::saveCatalogueFile(small, path);
    const QByteArray saved = zvtest::fileBytes(path);

    zv::ZVDatabase larger;
    fill(larger);
    fill(larger);
    {
        const FileSizeLimit limit(rlim_t(saved.size()));
        ASSERT_TRUE(limit.isActive());
        EXPECT_FALSE(errorOf([&] { zv::saveCatalogueFile(larger, path); }).empty());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    zv::ZVDatabase reread;
    reread.LoadFromFile(file);
    EXPECT_EQ(reread.GetCount(), kTitles);
}

// A file system that fills up takes part of a write and refuses the rest; the user should
// read why ("File too large" here, "No space left on device" on a full disk), not only that
// "only 30000 of 81959 bytes could be written". Off until the byte sink writes the rest once
// more after a short write, so that the refusal and its reason show.
TEST(FailingIo, AFileSystemFullInTheMiddleGivesTheSystemsReason) {
    QTemporaryDir folder;
    zv::ZVDatabase database;
    fill(database);
    for (const bool exportText : {false, true}) {
        const QString path = folder.filePath(exportText ? "zelvador.txt" : "zelvador.zdb");
        const FileSizeLimit limit(30000);
        ASSERT_TRUE(limit.isActive());
        EXPECT_EQ(errorOf([&] {
                      if (exportText)
                          zv::exportCatalogueFile(database, path);
                      else
                          zv::saveCatalogueFile(database, path);
                  }),
                  "File too large");
    }
}

// The command-line export to a full device names the output and the reason, and fails, in
// either format.
TEST(FailingIo, ZvtoolExportToAFullDevice) {
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir folder;
    const QString catalogue = folder.filePath("zelvador.zdb");
    zv::ZVDatabase database;
    fill(database);
    zv::saveCatalogueFile(database, catalogue);
    const QByteArray before = zvtest::fileBytes(catalogue);

    for (const char* format : {"text", "csv"}) {
        SCOPED_TRACE(format);
        QProcess tool;
        tool.start(QStringLiteral(ZV_BIN_DIR "/zvtool"), {"export", "--format", format, catalogue, full});
        ASSERT_TRUE(tool.waitForFinished(60000));
        // A crash or a sanitizer abort is no failure report: the status must be zvtool's own 2.
        ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 2);
        EXPECT_EQ(tool.readAllStandardError().toStdString(),
                  "zvtool: export: cannot write /dev/full: No space left on device\n");
        EXPECT_EQ(tool.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(zvtest::fileBytes(catalogue), before) << "the catalogue is never written back";
    }
}

} // namespace
