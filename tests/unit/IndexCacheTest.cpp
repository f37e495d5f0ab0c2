// A catalogue's kept index is used only for the very state of the file it was made from, with its
// own checksums intact: whatever happened to the file or the index, what is shown is what a read
// of the file shows.
#include "catalogue/IndexCache.h"
#include "catalogue/CdOverview.h"
#include "catalogue/Database.h"
#include "catalogue/IndexFormat.h"
#include "catalogue/KeptIndex.h"
#include "catalogue/TitleFilter.h"
#include "platform/Errors.h"
#include "support/ChildProcess.h"
#include "support/ForgedIndex.h"
#include "support/Zvtool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using zv::IndexCacheSettings;

// Longer than a tick of the file system's clock, so that a change after a read is seen.
constexpr std::int64_t kSettledNs = 100'000'000;
constexpr auto kSettle = std::chrono::milliseconds(150);

std::string int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff), char(bits >> 24 & 0xff)};
}

std::string textField(const std::string& text) {
    return int32(std::int32_t(text.size())) + text;
}

// A catalogue of every shape a read gives: absent and present-but-empty texts (a text beginning
// with a zero byte), texts with a zero byte inside, CD numbers below 0 and far apart, categories
// outside the three, a description and script on some. `variant` changes one letter of one name:
// the same size, other bytes.
std::string catalogueBytes(int version, int titles, char variant = 'A') {
    std::string bytes = std::string(version == 0   ? "RXK"
                                    : version == 1 ? "RW1"
                                                   : "RW2") +
                        '\0' + int32(titles);
    for (int i = 0; i < titles; ++i) {
        const std::int32_t cd = i % 50 == 0 ? -3 : (i % 71 == 0 ? 1'000'000 + i : i % 37);
        const char category = char(i % 23 == 0 ? 9 : i % 4);
        std::string name = "Title " + std::to_string((i * 7919) % titles);
        if (i == 1)
            name[0] = variant;
        if (i % 97 == 0)
            name = std::string("\0hidden", 7);
        if (i % 89 == 0)
            name.clear();
        bytes += int32(cd) + category + textField(name) +
                 textField(i % 3 == 0 ? "" : "Sub" + std::to_string(i % 7)) + int32(i % 11) +
                 textField(i % 5 == 0 ? "" : "Publisher") + textField(i % 2 ? "DOS" : "") +
                 int32(i % 13 * 1024);
        std::string description(std::size_t(40 + i % 300), char('a' + i % 26));
        if (i % 41 == 0)
            description[7] = '\0';
        bytes += textField(i % 17 == 0 ? "" : description);
        if (version >= 1)
            bytes += int32(i % 9 == 0 ? 0 : 1 + i % 3);
        if (version >= 2)
            bytes += textField(i % 3 == 1 ? "SETUP.EXE /" + std::to_string(i) + "\n" : "");
    }
    return bytes;
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

std::string readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// What a user can be shown of a catalogue: its version, labels, which CDs and categories it
// holds, every field of every record (the saved bytes), and the export; or the read's error.
std::string shown(const zv::ZVDatabase& database, const QString& error) {
    std::string text = "error: " + error.toStdString() + "\nversion " +
                       std::to_string(database.GetVersion()) + "\ncount " +
                       std::to_string(database.GetCount()) + "\nlabels";
    for (const std::string& label : database.GetCdLabels())
        text += " " + label;
    text += "\nheld";
    for (std::int32_t i = 0; i < database.GetCount(); ++i)
        for (std::uint8_t category = 0; category < 10; ++category)
            text += database.HasEntries(database.GetItem(i).GetCdNumber(), category) ? '1' : '0';
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    database.SaveToFile(saved);
    QBuffer exported;
    exported.open(QIODevice::WriteOnly);
    database.ExportToFile(exported);
    return text + "\nsaved\n" + saved.data().toStdString() + "\nexported\n" + exported.data().toStdString();
}

std::string shownByParse(const QString& path) {
    zv::ZVDatabase database;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& e) {
        error = e.text();
    }
    return shown(database, error);
}

std::string shownByKept(const QString& path, const std::optional<IndexCacheSettings>& cache) {
    zv::ZVDatabase database;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    try {
        zv::LoadKeptCatalogue(database, file, path, cache);
    } catch (const zv::ZVError& e) {
        error = e.text();
    }
    return shown(database, error);
}

const std::vector<zv::TitleFilter>& filters() {
    static const std::vector<zv::TitleFilter> all = [] {
        std::vector<zv::TitleFilter> list(5);
        list[1].cdNumber = 5;
        list[2].games = false;
        list[2].applications = false;
        list[3].cdNumber = -3;
        list[3].unknown = false;
        list[4].cdNumber = 1'000'000 + 71;
        return list;
    }();
    return all;
}

std::string line(std::int32_t row, std::int32_t cd, std::uint8_t category, zv::TextView name) {
    return std::to_string(row) + " " + std::to_string(cd) + " " + std::to_string(category) + " " +
           (name ? "[" + std::string(*name) + "]" : "absent") + "\n";
}

// What info and list show, from a parse of the file.
// The CDs held, as zvtool cds counts them.
std::string cdsText(const zv::CdOverview& overview) {
    std::string text = "\ncds";
    for (const zv::CdTitles& cd : overview.held) {
        text += " " + std::to_string(cd.cdNumber) + ":";
        for (const std::int64_t titles : cd.byCategory)
            text += std::to_string(titles) + "/";
        text += std::to_string(cd.total);
    }
    for (const zv::CdRange& range : overview.missing)
        text += " -" + std::to_string(range.first) + ".." + std::to_string(range.last);
    return text;
}

std::string partsByParse(const QString& path) {
    zv::ZVDatabase database;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        return "error: " + error.text().toStdString();
    }
    std::string text = std::to_string(database.GetVersion()) + " " + std::to_string(database.GetCount());
    for (const std::string& label : database.GetCdLabels())
        text += " " + label;
    for (const zv::TitleFilter& filter : filters()) {
        text += "\nfilter\n";
        for (const std::int32_t row : zv::FilterTitles(database, filter)) {
            const zv::ZVData& record = database.GetItem(row);
            text += line(row, record.GetCdNumber(), record.GetCategory(), record.GetName());
        }
    }
    return text + cdsText(zv::OverviewOfCds(database));
}

// The same from the kept index; a part that fails its checks shows as the parse would, since
// zvtool reads the file then.
std::string partsByIndex(const QString& path, const IndexCacheSettings& cache) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<zv::KeptIndex> index = zv::OpenKeptIndex(file, path, cache);
    if (!index)
        return partsByParse(path);
    const auto labels = index->labels();
    if (!labels)
        return partsByParse(path);
    std::string text = std::to_string(index->version()) + " " + std::to_string(index->count());
    for (const std::string& label : *labels)
        text += " " + label;
    for (const zv::TitleFilter& filter : filters()) {
        const auto lines = index->linesPassing(filter);
        if (!lines)
            return partsByParse(path);
        text += "\nfilter\n";
        for (const zv::KeptIndex::Line& shownLine : lines->lines)
            text += line(shownLine.row, shownLine.cdNumber, shownLine.category, shownLine.name);
    }
    const auto counts = index->heldCounts();
    if (!counts)
        return partsByParse(path);
    return text + cdsText(zv::OverviewOfCds(*counts));
}

// Equal texts; else where they first differ (the texts are long: a whole diff would not help).
::testing::AssertionResult same(const std::string& shownText, const std::string& expected) {
    if (shownText == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < shownText.size() && at < expected.size() && shownText[at] == expected[at])
        ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure()
           << "they differ at byte " << at << " of " << shownText.size() << " / " << expected.size()
           << ": shown ..." << shownText.substr(from, 80) << "... expected ..." << expected.substr(from, 80)
           << "...";
}

bool indexValid(const QString& path, const IndexCacheSettings& cache) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return zv::OpenKeptIndex(file, path, cache).has_value();
}

class IndexCacheTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cache.folder = dir.filePath(QStringLiteral("cache/zelvador/index"));
        cache.settledNs = kSettledNs;
        cache.inBackground = false;
        catalogue = dir.filePath(QStringLiteral("cat.zdb"));
    }
    QString indexPath() const { return zv::IndexPathIn(cache, QFileInfo(catalogue).canonicalFilePath()); }
    // A catalogue written a moment ago, then left long enough to be kept, and read once.
    void keepIndexOf(const std::string& bytes) {
        writeFile(catalogue, bytes);
        std::this_thread::sleep_for(kSettle);
        EXPECT_TRUE(same(shownByKept(catalogue, cache), shownByParse(catalogue)));
        ASSERT_TRUE(indexValid(catalogue, cache));
    }

    QTemporaryDir dir;
    IndexCacheSettings cache;
    QString catalogue;
};

void setModifiedTime(const QString& path, const timespec& modified) {
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Changes the program version the index names and makes its header's checksum fit again.
void makeOtherVersion(const QString& index) {
    std::string bytes = readFile(index);
    bytes[zv::indexformat::kAtProgram] = char(bytes[zv::indexformat::kAtProgram] + 1);
    const std::uint64_t hash = zv::indexformat::checksumOf(bytes.data(), zv::indexformat::kAtHeaderHash);
    for (std::size_t i = 0; i < 8; ++i)
        bytes[zv::indexformat::kAtHeaderHash + i] = char(hash >> (8 * i));
    writeFile(index, bytes);
}

TEST_F(IndexCacheTest, UsedOnlyForTheStateOfTheFileItWasMadeFrom) {
    struct Case {
        const char* name;
        int version;
        std::function<void(IndexCacheTest&)> change;
        bool indexUsed;
    };
    const std::vector<Case> cases = {
        {"fresh: no index yet", 2, [](IndexCacheTest& t) { QFile::remove(t.indexPath()); }, false},
        {"reused", 2, [](IndexCacheTest&) {}, true},
        {"reused, version 0", 0, [](IndexCacheTest&) {}, true},
        {"reused, version 1", 1, [](IndexCacheTest&) {}, true},
        {"rewritten in place, same size, time put back", 2,
         [](IndexCacheTest& t) {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(t.catalogue).constData(), &before), 0);
             QFile out(t.catalogue);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             const std::string bytes = catalogueBytes(2, 3000, 'Z');
             ASSERT_EQ(out.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
             out.close();
             setModifiedTime(t.catalogue, before.st_mtim);
         },
         false},
        {"renamed over by a file of the same size", 2,
         [](IndexCacheTest& t) {
             const QString other = t.catalogue + QStringLiteral(".new");
             writeFile(other, catalogueBytes(2, 3000, 'Z'));
             ASSERT_EQ(
                 ::rename(QFile::encodeName(other).constData(), QFile::encodeName(t.catalogue).constData()),
                 0);
         },
         false},
        {"truncated", 2,
         [](IndexCacheTest& t) {
             ASSERT_EQ(::truncate(QFile::encodeName(t.catalogue).constData(),
                                  off_t(QFileInfo(t.catalogue).size() - 10)),
                       0);
         },
         false},
        {"an index of another program version", 2, [](IndexCacheTest& t) { makeOtherVersion(t.indexPath()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keepIndexOf(catalogueBytes(c.version, 3000));
        c.change(*this);
        std::this_thread::sleep_for(kSettle);
        EXPECT_EQ(indexValid(catalogue, cache), c.indexUsed);
        EXPECT_TRUE(same(partsByIndex(catalogue, cache), partsByParse(catalogue)));
        EXPECT_TRUE(same(shownByKept(catalogue, cache), shownByParse(catalogue)));
        // Read whole, the file has its index again; a damaged file has none.
        const bool whole = c.name != std::string("truncated");
        EXPECT_EQ(indexValid(catalogue, cache), whole);
        if (whole) {
            EXPECT_TRUE(same(shownByKept(catalogue, cache), shownByParse(catalogue)));
            EXPECT_TRUE(same(partsByIndex(catalogue, cache), partsByParse(catalogue)));
        }
    }
}

TEST_F(IndexCacheTest, ADamagedIndexIsNeverUsed) {
    keepIndexOf(catalogueBytes(2, 3000));
    const std::string good = readFile(indexPath());
    const std::string parsed = shownByParse(catalogue);
    const std::string parts = partsByParse(catalogue);
    ASSERT_GT(good.size(), std::size_t(64 * 4096));
    for (std::size_t at = 0; at < good.size(); at += 4096) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string damaged = good;
        damaged[at] = char(damaged[at] ^ 0x5a);
        writeFile(indexPath(), damaged);
        EXPECT_TRUE(same(partsByIndex(catalogue, cache), parts));
        writeFile(indexPath(), damaged);
        EXPECT_TRUE(same(shownByKept(catalogue, cache), parsed));
    }
    // Cut short, as a crash while it was written would leave it.
    writeFile(indexPath(), good.substr(0, good.size() / 2));
    EXPECT_FALSE(indexValid(catalogue, cache));
    EXPECT_TRUE(same(shownByKept(catalogue, cache), parsed));
    EXPECT_TRUE(readFile(indexPath()) == good);
}

TEST_F(IndexCacheTest, AFileChangedJustBeforeItsReadIsNotKept) {
    writeFile(catalogue, catalogueBytes(2, 100));
    cache.settledNs = 60'000'000'000;
    EXPECT_TRUE(same(shownByKept(catalogue, cache), shownByParse(catalogue)));
    EXPECT_FALSE(QFileInfo::exists(indexPath()));
}

TEST_F(IndexCacheTest, AnUnwritableCacheKeepsNoIndexAndSaysNothing) {
    writeFile(catalogue, catalogueBytes(2, 500));
    std::this_thread::sleep_for(kSettle);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    zvtest::handToUser(dir.path());
    const std::string parsed = shownByParse(catalogue);
    const IndexCacheSettings settings = cache;
    const QString path = catalogue;
    const zvtest::ChildResult child = zvtest::runAsUser([&] { return shownByKept(path, settings); });
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_TRUE(same(child.output, parsed));
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(IndexCacheTest, AFullCacheLetsTheLeastRecentlyUsedGo) {
    cache.maxFiles = 2;
    std::vector<QString> catalogues;
    for (int i = 0; i < 3; ++i)
        catalogues.push_back(dir.filePath(QStringLiteral("c%1.zdb").arg(i)));
    for (const QString& path : catalogues)
        writeFile(path, catalogueBytes(2, 200));
    std::this_thread::sleep_for(kSettle);
    const auto indexOf = [&](int i) {
        return zv::IndexPathIn(cache, QFileInfo(catalogues[i]).canonicalFilePath());
    };
    for (const int i : {0, 1}) {
        EXPECT_TRUE(same(shownByKept(catalogues[i], cache), shownByParse(catalogues[i])));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Using the first makes the second the least recent.
    EXPECT_TRUE(same(shownByKept(catalogues[0], cache), shownByParse(catalogues[0])));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(same(shownByKept(catalogues[2], cache), shownByParse(catalogues[2])));
    EXPECT_TRUE(QFileInfo::exists(indexOf(0)));
    EXPECT_FALSE(QFileInfo::exists(indexOf(1)));
    EXPECT_TRUE(QFileInfo::exists(indexOf(2)));

    // Bounded in bytes too: room for one index only.
    cache.maxFiles = 32;
    cache.maxBytes = std::uint64_t(QFileInfo(indexOf(2)).size()) + 1;
    EXPECT_TRUE(same(shownByKept(catalogues[1], cache), shownByParse(catalogues[1])));
    EXPECT_EQ(QDir(cache.folder).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(indexOf(1)));
}

TEST_F(IndexCacheTest, WrittenInTheBackgroundWhileTheReadReturns) {
    writeFile(catalogue, catalogueBytes(2, 3000));
    std::this_thread::sleep_for(kSettle);
    cache.inBackground = true;
    EXPECT_TRUE(same(shownByKept(catalogue, cache), shownByParse(catalogue)));
    for (int wait = 0; wait < 200 && !QFileInfo::exists(indexPath()); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(indexValid(catalogue, cache));
    EXPECT_TRUE(same(shownByKept(catalogue, cache), shownByParse(catalogue)));
    EXPECT_TRUE(same(partsByIndex(catalogue, cache), partsByParse(catalogue)));
}

TEST_F(IndexCacheTest, ZvtoolShowsWhatTheIndexHolds) {
    keepIndexOf(catalogueBytes(2, 3000));
    zv::ZVDatabase parsed;
    QFile file(catalogue);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    parsed.LoadFromFile(file);
    QString cdOfForged;
    for (std::int32_t i = 0; i < parsed.GetCount(); ++i)
        if (parsed.GetItem(i).GetName() == zv::TextView("Title 2999"))
            cdOfForged = QString::number(parsed.GetItem(i).GetCdNumber());
    ASSERT_FALSE(cdOfForged.isEmpty());
    ASSERT_TRUE(zvtest::forgeIndexText(indexPath(), "Title 2999", "Forged 299"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    for (const QStringList& args :
         {QStringList{"info", catalogue}, QStringList{"list", catalogue},
          QStringList{"list", catalogue, "--cd", cdOfForged}, QStringList{"export", catalogue, "-"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const zvtest::ToolRun run = zvtest::zvtool(args, environment);
        EXPECT_EQ(run.status, 0) << run.err;
        if (args[0] != "info") {
            EXPECT_NE(run.out.find("Forged 299"), std::string::npos);
        }
    }
    environment.insert(QStringLiteral("ZELVADOR_INDEX_CACHE"), QStringLiteral("off"));
    const zvtest::ToolRun off = zvtest::zvtool({"list", catalogue}, environment);
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.out.find("Forged 299"), std::string::npos);
    EXPECT_NE(off.out.find("Title 2999"), std::string::npos);
}

// duplicates reads the names from the index's lines: the same lines as from the file, and a
// name forged in the index shows.
TEST_F(IndexCacheTest, ZvtoolDuplicatesReadsTheNamesOfTheIndex) {
    zv::ZVDatabase made;
    for (int i = 0; i < 300; ++i) {
        zv::ZVData record;
        record.SetCdNumber(1 + i % 4);
        record.SetCategory(std::uint8_t(1 + i % 3));
        // Names on several CDs, once in capitals; some only once; some empty.
        std::string name = i % 5 == 0 ? "Single " + std::to_string(i) : "Twice " + std::to_string(i % 37);
        if (i == 7)
            name = "TWICE 7";
        if (i % 29 == 0)
            name.clear();
        record.SetName(name);
        made.AppendRecord(std::move(record));
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    made.SaveToFile(bytes);
    keepIndexOf(bytes.data().toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    QProcessEnvironment off = environment;
    off.insert(QStringLiteral("ZELVADOR_INDEX_CACHE"), QStringLiteral("off"));
    for (const QStringList& args :
         {QStringList{"duplicates", catalogue}, QStringList{"duplicates", "--format", "json", catalogue}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const zvtest::ToolRun kept = zvtest::zvtool(args, environment);
        const zvtest::ToolRun parsed = zvtest::zvtool(args, off);
        EXPECT_EQ(kept.status, 0) << kept.err;
        EXPECT_EQ(kept.out, parsed.out);
        EXPECT_NE(kept.out.find("Twice 12"), std::string::npos);
    }
    ASSERT_TRUE(zvtest::forgeIndexText(indexPath(), "Twice 12", "Twixe 12"));
    const zvtest::ToolRun forged = zvtest::zvtool({"duplicates", catalogue}, environment);
    EXPECT_EQ(forged.status, 0) << forged.err;
    EXPECT_NE(forged.out.find("Twixe 12\t"), std::string::npos) << forged.out;
    EXPECT_EQ(forged.out.find("Twice 12\t"), std::string::npos);
}

TEST(IndexCacheSettingsTest, TheEnvironmentNamesTheFolderOrTurnsTheCacheOff) {
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/tmp/zv-cache-test");
    qunsetenv("ZELVADOR_INDEX_CACHE");
    const auto settings = zv::IndexCacheFromEnvironment();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->folder, QStringLiteral("/tmp/zv-cache-test/zelvador/index"));
    qputenv("ZELVADOR_INDEX_CACHE", "off");
    EXPECT_FALSE(zv::IndexCacheFromEnvironment());
    qunsetenv("ZELVADOR_INDEX_CACHE");
    qputenv("XDG_CACHE_HOME", before);
}

TEST_F(IndexCacheTest, TheIndexFolderIsPrivate) {
    keepIndexOf(catalogueBytes(2, 10));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(cache.folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat(QFile::encodeName(indexPath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
}

} // namespace
