// The catalogue named at start is read while Qt starts and handed to the document's open of the
// same file, unchanged; anything else is read by the open itself.
#include "core/StartRead.h"
#include "catalogue/Database.h"
#include "catalogue/IndexCache.h"
#include "core/CatalogueDocument.h"
#include "platform/Errors.h"
#include "support/CoreFixture.h"
#include "unit/support/ForgedIndex.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<zvtest::Title> titles(int count) {
    std::vector<zvtest::Title> made;
    for (int i = 0; i < count; ++i) {
        zvtest::Title title;
        title.cd = i % 7;
        title.category = std::uint8_t(1 + i % 3);
        title.name = "Title " + std::to_string(count - i);
        title.description = "About " + std::to_string(i) + "\n";
        if (i % 2 == 0)
            title.script = "RUN " + std::to_string(i);
        made.push_back(title);
    }
    return made;
}

// Everything a read gives: version, labels, every field and text (the saved bytes).
std::string shown(const zv::ZVDatabase& database) {
    std::string text = std::to_string(database.GetVersion());
    for (const std::string& label : database.GetCdLabels())
        text += " " + label;
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    database.SaveToFile(saved);
    return text + "\n" + saved.data().toStdString();
}

std::string parsed(const QString& path) {
    zv::ZVDatabase database;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    database.LoadFromFile(file);
    return shown(database);
}

class StartReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("start.zdb"));
        zvtest::writeCatalogue(*zvtest::makeCatalogue(titles(50)), path);
    }
    // Whether TakeInto took the start read for the file at name; what it gave.
    bool take(const QString& name, zv::ZVDatabase& into) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return zv::StartRead::TakeInto(into, file, name);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(StartReadTest, TakenForTheSameUnchangedFile) {
    const zv::StartRead start(path);
    zv::ZVDatabase taken;
    EXPECT_TRUE(take(path, taken));
    EXPECT_EQ(shown(taken), parsed(path));
}

TEST_F(StartReadTest, TheDocumentTakesTheCatalogueReadAtStart) {
    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    EXPECT_EQ(document.open(path).kind, zv::OpenResult::Read);
    EXPECT_EQ(shown(document.catalogue()), parsed(path));
    // Taken by the document (else it would be there still), and once: the next open reads the file.
    zv::ZVDatabase again;
    EXPECT_FALSE(take(path, again));
    EXPECT_EQ(again.GetCount(), 0);
}

TEST_F(StartReadTest, AFileChangedSinceOrAnotherFileIsReadAnew) {
    {
        const zv::StartRead start(path);
        zv::ZVDatabase other;
        const QString elsewhere = dir.filePath(QStringLiteral("other.zdb"));
        zvtest::writeCatalogue(*zvtest::makeCatalogue(titles(3)), elsewhere);
        EXPECT_FALSE(take(elsewhere, other));
        EXPECT_EQ(other.GetCount(), 0);
    }
    {
        const zv::StartRead start(path);
        zvtest::writeCatalogue(*zvtest::makeCatalogue(titles(51)), path);
        zv::CatalogueDocument document;
        EXPECT_EQ(document.open(path).kind, zv::OpenResult::Read);
        EXPECT_EQ(document.catalogue().GetCount(), 51);
        EXPECT_EQ(shown(document.catalogue()), parsed(path));
    }
    zv::ZVDatabase none;
    EXPECT_FALSE(take(path, none));
}

TEST_F(StartReadTest, ADamagedFileGivesTheReadersErrorAndWhatCameBeforeIt) {
    QFile cut(path);
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    QString expected;
    zv::ZVDatabase direct;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        try {
            direct.LoadFromFile(file);
        } catch (const zv::ZVError& error) {
            expected = error.text();
        }
    }
    ASSERT_FALSE(expected.isEmpty());
    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    const zv::OpenResult result = document.open(path);
    EXPECT_EQ(result.kind, zv::OpenResult::ReadError);
    EXPECT_EQ(result.error, expected);
    EXPECT_EQ(shown(document.catalogue()), shown(direct));
}

// The document reads through the kept index of its file as zvtool does, at start and after.
TEST_F(StartReadTest, TheDocumentShowsWhatTheKeptIndexHolds) {
    const auto cache = zv::IndexCacheFromEnvironment();
    ASSERT_TRUE(cache);
    // A file changed a moment ago is not kept: an older one is.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    zv::CatalogueDocument first;
    first.open(path);
    const QString index = zv::IndexPathIn(*cache, QFileInfo(path).canonicalFilePath());
    for (int wait = 0; wait < 200 && !QFileInfo::exists(index); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(zvtest::forgeIndexText(index, "Title 50", "Forged 5"));
    const auto hasForged = [](const zv::ZVDatabase& database) {
        const std::vector<std::string> names = zvtest::recordNames(database);
        return std::find(names.begin(), names.end(), "Forged 5") != names.end();
    };
    zv::CatalogueDocument again;
    again.open(path);
    EXPECT_TRUE(hasForged(again.catalogue()));
    {
        const zv::StartRead start(path);
        zv::CatalogueDocument atStart;
        atStart.open(path);
        EXPECT_TRUE(hasForged(atStart.catalogue()));
    }
}

} // namespace
