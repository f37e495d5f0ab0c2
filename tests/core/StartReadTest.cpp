// The catalogue named at start is read while Qt starts and handed to the document's open of the
// same file, unchanged; anything else is read by the open itself.
#include "core/StartRead.h"
#include "catalogue/Database.h"
#include "catalogue/IndexCache.h"
#include "catalogue/IndexFormat.h"
#include "catalogue/TitleFilter.h"
#include "core/BrowsingState.h"
#include "core/CatalogueDocument.h"
#include "core/Commands.h"
#include "core/Prompts.h"
#include "core/TitleListModel.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "support/CoreFixture.h"
#include "unit/support/ForgedIndex.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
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

// The reader's own error for the file at path, read on this thread into database; none if it reads.
QString readError(const QString& path, zv::ZVDatabase& database) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    try {
        database.LoadFromFile(file);
    } catch (const zv::ZVError& error) {
        return error.text();
    }
    return {};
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
    zv::ZVDatabase direct;
    const QString expected = readError(path, direct);
    ASSERT_FALSE(expected.isEmpty());
    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    const zv::OpenResult result = document.open(path);
    EXPECT_EQ(result.kind, zv::OpenResult::ReadError);
    EXPECT_EQ(result.error, expected);
    EXPECT_EQ(shown(document.catalogue()), shown(direct));
}

// Every text marked, so that a message made without the translation shows.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override {
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
    bool isEmpty() const override { return false; }
};

TEST_F(StartReadTest, AFailedStartReadIsToldInTheLanguageInstalledAfterItBegan) {
    QFile cut(path);
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    // The read begins before any translation is installed, as it does in the program.
    const zv::StartRead start(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    MarkingTranslator marking;
    ASSERT_TRUE(QCoreApplication::installTranslator(&marking));
    zv::ZVDatabase direct;
    const QString expected = readError(path, direct);
    zv::CatalogueDocument document;
    const zv::OpenResult result = document.open(path);
    QCoreApplication::removeTranslator(&marking);
    EXPECT_EQ(result.kind, zv::OpenResult::ReadError);
    EXPECT_TRUE(expected.contains(u'<')) << expected.toStdString();
    EXPECT_EQ(result.error, expected);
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

// A catalogue of more titles than a first screen holds, whose index is kept: opened at start, the
// window's first screen comes from the index and the rest follows behind it.
class FirstScreenTest : public ::testing::Test {
protected:
    static constexpr int kTitles = 6000;

    void SetUp() override {
        path = dir.filePath(QStringLiteral("first.zdb"));
        zvtest::writeCatalogue(*zvtest::makeCatalogue(titles(kTitles)), path);
        const auto cache = zv::IndexCacheFromEnvironment();
        ASSERT_TRUE(cache);
        index = zv::IndexPathIn(*cache, QFileInfo(path).canonicalFilePath());
        // A file changed a moment ago is not kept: an older one is.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        zv::CatalogueDocument first;
        first.open(path);
        for (int wait = 0; wait < 200 && !QFileInfo::exists(index); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(QFileInfo::exists(index));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        whole.LoadFromFile(file);
    }

    // The rows the start's filter lets through in the catalogue as parsed.
    std::vector<std::int32_t> rowsOfWhole() const {
        zv::TitleFilter filter;
        filter.various = false;
        return zv::FilterTitles(whole, filter);
    }

    // Flips one byte of the section of the kept index, at this distance from its end; the
    // checksum of its block no longer fits.
    void damageSection(zv::indexformat::Section section, std::uint64_t fromEnd) const {
        using namespace zv::indexformat;
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const auto get = [&](std::uint64_t at) {
            std::uint64_t value = 0;
            for (std::size_t i = 0; i < 8; ++i)
                value |= std::uint64_t(static_cast<unsigned char>(bytes[qsizetype(at + i)])) << (8 * i);
            return value;
        };
        const std::uint64_t end = get(kAtSections + 16 * section) + get(kAtSections + 16 * section + 8);
        ASSERT_GE(end, fromEnd + 1);
        bytes[qsizetype(end - fromEnd - 1)] = char(bytes[qsizetype(end - fromEnd - 1)] ^ 0x5a);
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void openDamaged(zv::indexformat::Section section, std::uint64_t fromEnd, bool firstScreen);

    // Makes the kept index claim the file's identity as it is now (its header's checksum fitted):
    // an index of another state of the file that passes for this one.
    void refitIndexToFile() const {
        using namespace zv::indexformat;
        const std::optional<zv::FileIdentity> now = zv::FileIdentityOf(path);
        ASSERT_TRUE(now);
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const auto put = [&](std::uint64_t at, std::uint64_t value) {
            for (std::size_t i = 0; i < 8; ++i)
                bytes[qsizetype(at + i)] = char(value >> (8 * i));
        };
        put(kAtDevice, now->device);
        put(kAtInode, now->inode);
        put(kAtSize, std::uint64_t(now->size));
        put(kAtModified, std::uint64_t(now->modifiedNs));
        put(kAtChanged, std::uint64_t(now->changedNs));
        put(kAtHeaderHash, checksumOf(bytes.constData(), kAtHeaderHash));
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Runs the event loop until the document took the rest of the start read.
    static void untilComplete(const zv::CatalogueDocument& document) {
        for (int wait = 0; wait < 500 && !document.isComplete(); ++wait) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString path;
    QString index;
    zv::ZVDatabase whole;
};

TEST_F(FirstScreenTest, TheFirstScreenComesFirstAndTheRestFillsItInPlace) {
    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    zv::BrowsingState state(document);
    zv::TitleListModel model(document, state);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    document.open(path);
    ASSERT_FALSE(document.isComplete());

    // The count, the selector and the number of rows are the whole catalogue's at once.
    const std::vector<std::int32_t> expected = rowsOfWhole();
    EXPECT_EQ(document.count(), kTitles);
    EXPECT_EQ(document.readSoFar().GetCdLabels(), whole.GetCdLabels());
    ASSERT_EQ(model.rowCount(), int(expected.size()));
    // The rows of the first records show their names; the others are blank, not waited for.
    const int last = model.rowCount() - 1;
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString().toStdString(),
              whole.GetItem(expected[0]).GetName().value_or(""));
    EXPECT_EQ(state.knownRecordAt(0), expected[0]);
    EXPECT_EQ(state.knownRecordAt(last), -1);
    EXPECT_TRUE(model.data(model.index(last), Qt::DisplayRole).toString().isEmpty());
    EXPECT_FALSE(document.isComplete());

    // Then every row changes in place: no reset, the same rows, now all named.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    untilComplete(document);
    ASSERT_TRUE(document.isComplete());
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(1).toModelIndex().row(), last);
    EXPECT_EQ(state.rows(), expected);
    EXPECT_EQ(model.data(model.index(last), Qt::DisplayRole).toString().toStdString(),
              whole.GetItem(expected.back()).GetName().value_or(""));
    EXPECT_EQ(shown(document.catalogue()), shown(whole));
}

// Each of these, done first before the rest is in, waits for it and works on the whole catalogue.
TEST_F(FirstScreenTest, WhatNeedsTheWholeCatalogueBeforeTheRestWaitsForIt) {
    const std::vector<std::int32_t> expected = rowsOfWhole();
    const auto hits = std::count_if(expected.begin(), expected.end(), [&](std::int32_t record) {
        return whole.GetItem(record).GetName().value_or("").find("Title 1") != std::string_view::npos;
    });
    const QString copy = dir.filePath(QStringLiteral("copy.zdb"));
    const QString exported = dir.filePath(QStringLiteral("out.txt"));
    QBuffer wholeExport;
    wholeExport.open(QIODevice::WriteOnly);
    whole.ExportToFile(wholeExport);
    struct Case {
        const char* name;
        std::function<void(zv::CatalogueDocument&, zv::BrowsingState&)> act;
    };
    const std::vector<Case> cases = {
        {"a click on the last row",
         [&](zv::CatalogueDocument&, zv::BrowsingState& state) {
             EXPECT_EQ(state.recordAt(int(expected.size()) - 1), expected.back());
         }},
        {"a search",
         [&](zv::CatalogueDocument&, zv::BrowsingState& state) {
             EXPECT_TRUE(state.narrow(zv::SearchField::Name, QStringLiteral("Title 1")));
             EXPECT_EQ(state.rows().size(), std::size_t(hits));
         }},
        {"a save",
         [&](zv::CatalogueDocument& document, zv::BrowsingState&) {
             EXPECT_FALSE(document.save(copy));
             EXPECT_EQ(parsed(copy), shown(whole));
         }},
        {"an export",
         [&](zv::CatalogueDocument& document, zv::BrowsingState&) {
             EXPECT_FALSE(document.exportTo(exported, zv::ExportFormat::Text));
             QFile file(exported);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             EXPECT_TRUE(file.readAll() == wholeExport.data());
         }},
    };
    for (const Case& first : cases) {
        SCOPED_TRACE(first.name);
        const zv::StartRead start(path);
        zv::CatalogueDocument document;
        zv::BrowsingState state(document);
        zv::TitleListModel model(document, state);
        QSignalSpy completed(&document, &zv::CatalogueDocument::completed);
        document.open(path);
        ASSERT_FALSE(document.isComplete());
        first.act(document, state);
        EXPECT_TRUE(document.isComplete());
        untilComplete(document);
        // The observers are told all the same: the rows past the first screen get their names.
        EXPECT_EQ(completed.count(), 1);
        EXPECT_EQ(shown(document.catalogue()), shown(whole));
    }
}

// A damaged block of the index: met late, past what the first screen read, the rest is read from
// the file and fills in the same rows; met in the first screen's part, the start read is taken
// whole as before. Either way the catalogue shown is the file's.
void FirstScreenTest::openDamaged(zv::indexformat::Section section, std::uint64_t fromEnd, bool firstScreen) {
    damageSection(section, fromEnd);
    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    zv::BrowsingState state(document);
    zv::TitleListModel model(document, state);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(document.open(path).kind, zv::OpenResult::Read);
    EXPECT_EQ(document.isComplete(), !firstScreen);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    untilComplete(document);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(state.rows(), rowsOfWhole());
    EXPECT_EQ(shown(document.catalogue()), shown(whole));
}

TEST_F(FirstScreenTest, ADamagedIndexMetPastTheFirstScreenIsReadFromTheFile) {
    openDamaged(zv::indexformat::kRecords, 7, true);
}

TEST_F(FirstScreenTest, ADamagedIndexMetInTheFirstScreenIsReadWhole) {
    openDamaged(zv::indexformat::kGroups, 3, false);
}

// An index that shows another first record than the file (forged, its checksums made to fit)
// and is damaged past the first screen: the rest, read from the file, disagrees with what was
// shown, and the catalogue is shown anew.
TEST_F(FirstScreenTest, ARestThatDisagreesWithTheFirstScreenIsShownAnew) {
    const std::string firstName(whole.GetItem(0).GetName().value_or(""));
    std::string forged = firstName;
    forged.front() = 'X';
    ASSERT_TRUE(zvtest::forgeIndexText(index, firstName, forged));
    damageSection(zv::indexformat::kRecords, 7);
    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    zv::BrowsingState state(document);
    zv::TitleListModel model(document, state);
    document.open(path);
    ASSERT_FALSE(document.isComplete());
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString().toStdString(), forged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    untilComplete(document);
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString().toStdString(), firstName);
    EXPECT_EQ(shown(document.catalogue()), shown(whole));
}

// Writes down the boxes shown; nothing else is asked here.
class BoxPrompts : public zv::Prompts {
public:
    std::vector<zv::Message> boxes;
    zv::Button showMessage(const zv::Message& message) override {
        boxes.push_back(message);
        return zv::Button::Ok;
    }
    std::optional<zv::FileChoice> chooseFile(const zv::FileRequest&) override { return std::nullopt; }
    int askUpdate(const QString&) override { return zv::kAnswerNoToAll; }
    zv::SaveAnswer askSave(const QString&) override { return zv::SaveAnswer::Closed; }
    std::optional<QString> askFindText(const QString&) override { return std::nullopt; }
    void showStatus(const QString&, bool) override {}
};

// The rest fails after the first screen was shown (an index that passed for the file, the file cut
// short since, the index's last records damaged so that the file is read): told as a failed
// open is, the catalogue holding what could be read.
TEST_F(FirstScreenTest, ARestThatFailsIsToldAsAFailedOpenIs) {
    QFile cut(path);
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    zv::ZVDatabase partial;
    const QString expected = readError(path, partial);
    ASSERT_FALSE(expected.isEmpty());
    refitIndexToFile();
    damageSection(zv::indexformat::kRecords, 7);

    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    zv::BrowsingState state(document);
    zv::TitleListModel model(document, state);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    BoxPrompts prompts;
    zv::Commands commands(document, state, prompts);
    QSignalSpy failed(&document, &zv::CatalogueDocument::readFailedLate);
    commands.open.openFile(path);
    ASSERT_FALSE(document.isComplete());
    EXPECT_TRUE(prompts.boxes.empty());
    untilComplete(document);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().at(0).toString(), expected);
    // The box of an open whose read fails.
    ASSERT_EQ(prompts.boxes.size(), std::size_t(1));
    EXPECT_EQ(prompts.boxes.front().text,
              QStringLiteral("Database Read Error:\n") + expected + QStringLiteral("\nDatabase: ") + path);
    EXPECT_FALSE(document.cameWholeFromFile());
    EXPECT_EQ(document.count(), partial.GetCount());
    EXPECT_EQ(model.rowCount(), int(zv::FilterTitles(partial,
                                                     [] {
                                                         zv::TitleFilter filter;
                                                         filter.various = false;
                                                         return filter;
                                                     }())
                                        .size()));
    EXPECT_EQ(shown(document.catalogue()), shown(partial));
}

// A Save asked before that rest is in: the file was not read whole, so Save asks for a name (as
// after any failed open) rather than putting what could be read over it, and the failure is told.
TEST_F(FirstScreenTest, ASaveBeforeARestThatFailsAsksForANameFirst) {
    QFile cut(path);
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    refitIndexToFile();
    damageSection(zv::indexformat::kRecords, 7);
    const auto bytesOfFile = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOfFile();

    const zv::StartRead start(path);
    zv::CatalogueDocument document;
    zv::BrowsingState state(document);
    BoxPrompts prompts;
    zv::Commands commands(document, state, prompts);
    QSignalSpy failed(&document, &zv::CatalogueDocument::readFailedLate);
    commands.open.openFile(path);
    ASSERT_FALSE(document.isComplete());
    // The save dialog is cancelled: nothing written.
    EXPECT_FALSE(commands.save.run());
    EXPECT_TRUE(bytesOfFile() == before);
    untilComplete(document);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(prompts.boxes.size(), std::size_t(1));
}

} // namespace
