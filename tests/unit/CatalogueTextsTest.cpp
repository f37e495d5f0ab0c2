// The long texts of a catalogue read from a file stay in the file and are read by their place
// when asked for; the file changing under the open catalogue is noticed, never shown wrong.
#include "catalogue/Database.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes the number as four bytes, lowest first. Going through the unsigned type keeps the shifts
// free of sign bits: 70000 is 0x00011170 and gives 70 11 01 00.
std::string int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff), char(bits >> 24 & 0xff)};
}

// The length stands before the text and there is no terminator, so a text may hold zero bytes, and
// an empty one is just four zero bytes.
std::string textField(const std::string& text) {
    return int32(std::int32_t(text.size())) + text;
}

// Lays out one record in file order. The script comes last, so the last record's script ends the
// file. Without its texts a record takes 41 bytes: four numbers, one single byte and six text
// lengths. "one" with "first description" and "first script" thus takes 41 + 3 + 17 + 12 = 73.
std::string recordBytes(const std::string& name, const std::string& description, const std::string& script) {
    return int32(1) + char(2) + textField(name) + textField("") + int32(0) + textField("") + textField("") +
           int32(0) + textField(description) + int32(1) + textField(script);
}

std::string catalogueBytes(const std::vector<std::string>& records) {
    // The length 4 keeps the zero byte after "RW2". The record count follows, then the records
    // with nothing between them, so a record is found only by reading the lengths before it.
    std::string bytes = std::string("RW2\0", 4) + int32(std::int32_t(records.size()));
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

// Truncating keeps the same file under the path and only changes its contents, so a catalogue that
// still has the file open meets the new bytes. Replacing a file whole is done with a rename
// instead.
void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// A file written long ago, as catalogues are: a rewrite now changes its modification time even
// where the clock the file system stamps with is coarse.
void makeOld(const QString& path) {
    // utimensat takes the access time first and the modification time second; both are set to the
    // same moment.
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The QFile closes when this returns while the database lives on, so later reads of the texts
// cannot go through this object. The open is checked with EXPECT because ASSERT cannot be used in
// a function that returns a value.
std::unique_ptr<zv::ZVDatabase> loadFile(const QString& path) {
    auto database = std::make_unique<zv::ZVDatabase>();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    database->LoadFromFile(file);
    return database;
}

// The buffer and its bytes are gone once this returns, so the catalogue has to hold by itself
// whatever it needs later.
std::unique_ptr<zv::ZVDatabase> loadBytes(const std::string& bytes) {
    auto database = std::make_unique<zv::ZVDatabase>();
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    database->LoadFromFile(buffer);
    return database;
}

// Collects in memory what the callback writes. An exception from the callback passes through and
// the partial bytes are dropped, which lets errorOf see a refused save.
std::string writtenBy(const auto& write) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return data.toStdString();
}

std::string saved(const zv::ZVDatabase& database) {
    return writtenBy([&](QIODevice& device) { database.SaveToFile(device); });
}

std::string exported(const zv::ZVDatabase& database) {
    return writtenBy([&](QIODevice& device) { database.ExportToFile(device); });
}

std::string errorOf(const auto& action) {
    try {
        action();
    } catch (const zv::ZVError& error) {
        return error.text().toStdString();
    }
    return "";
}

// Keeps the bytes put into the file apart from the texts expected back, since the two differ for
// empty texts and for texts with a zero byte.
struct Expected {
    // Serves both as the record's name in the file and as the label of a failure.
    const char* what;
    std::string description; // in the file
    std::string script;
    zv::Text readDescription;
    zv::Text readScript;
};

// A length of zero reads back as no text at all, while a text that begins with a zero byte reads
// back as an empty text. Literals holding zero bytes need their explicit length, or they would be
// cut before reaching the file. The last row has to stay last, because it tests a script that ends
// on the file's final byte.
const Expected kTexts[] = {
    {"both present", "A game.\n", "run\n", "A game.\n", "run\n"},
    {"both absent", "", "", std::nullopt, std::nullopt},
    {"a zero byte ends a text", std::string("Cut\0hidden", 10), std::string("\0x", 2), "Cut", ""},
    {"a long description", std::string(70000, 'd'), "", std::string(70000, 'd'), std::nullopt},
    {"the script ends the file", "last", "the very end", "last", "the very end"},
};

TEST(CatalogueTexts, ReadsEachTextByItsPlaceInTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("texts.zdb"));
    std::vector<std::string> records;
    for (const Expected& row : kTexts)
        records.push_back(recordBytes(row.what, row.description, row.script));
    const std::string bytes = catalogueBytes(records);
    writeFile(path, bytes);
    const auto database = loadFile(path);
    ASSERT_EQ(database->GetCount(), std::int32_t(std::size(kTexts)));
    std::vector<std::int32_t> backwards;
    for (std::int32_t i = 0; i < database->GetCount(); ++i) {
        const Expected& row = kTexts[i];
        EXPECT_EQ(database->GetItem(i).GetDescription(), row.readDescription) << row.what;
        EXPECT_EQ(database->GetItem(i).GetScript(), row.readScript) << row.what;
        // A copy of the record must give the same script as the record itself.
        EXPECT_EQ(zv::ZVData(database->GetItem(i)).GetScript(), row.readScript) << row.what;
        // Inserting at the front turns the positions round, giving 4, 3, 2, 1, 0 for the five
        // rows.
        backwards.insert(backwards.begin(), i);
    }
    // Many texts at once, in any order of the records, are the same texts.
    std::size_t visited = 0;
    database->VisitTexts(backwards, true,
                         [&](std::int32_t position, const zv::ZVData& record, const zv::LongTexts& texts) {
                             const Expected& row = kTexts[position];
                             // The visitor must be called in the order of the list it was given,
                             // not in file order. Counting here also lets the check after the call
                             // notice records that were left out.
                             EXPECT_EQ(position, backwards[visited++]);
                             EXPECT_EQ(record.GetName(), row.what);
                             EXPECT_EQ(zv::Text(texts.description), row.readDescription) << row.what;
                             EXPECT_EQ(zv::Text(texts.script), row.readScript) << row.what;
                         });
    EXPECT_EQ(visited, backwards.size());
    // A stream's catalogue keeps the bytes it was read from: both write the same.
    const auto fromStream = loadBytes(bytes);
    EXPECT_EQ(saved(*database), saved(*fromStream));
    EXPECT_EQ(exported(*database), exported(*fromStream));
}

// What a view that shows only the beginning of a text reads of it: at most the bytes asked for,
// and whether the text goes on; the text still ends at its first zero byte. Alike for a text in
// the file, in a stream's bytes, and set by hand.
TEST(CatalogueTexts, ThePrefixOfALongTextEndsWhereAskedOrWhereTheTextEnds) {
    struct Row {
        const char* what;
        std::string stored;
        std::size_t limit;
        zv::Text text;
        bool goesOn;
    };
    const Row rows[] = {
        {"absent", "", 4, std::nullopt, false},
        {"shorter than the limit", "abc", 4, "abc", false},
        {"as long as the limit", "abcd", 4, "abcd", false},
        {"one byte longer", "abcde", 4, "abcd", true},
        {"much longer", std::string(100000, 'x'), 10, std::string(10, 'x'), true},
        {"a zero byte right after the limit", std::string("abcd\0ef", 7), 4, "abcd", false},
        {"a zero byte before the limit", std::string("ab\0defgh", 8), 4, "ab", false},
        {"a zero byte first", std::string("\0abcdef", 7), 4, "", false},
        {"nothing asked for", "abc", 0, "", true},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("prefix.zdb"));
    std::vector<std::string> records;
    for (const Row& row : rows)
        records.push_back(recordBytes(row.what, row.stored, row.stored));
    writeFile(path, catalogueBytes(records));
    const auto fromFile = loadFile(path);
    const auto fromStream = loadBytes(catalogueBytes(records));
    for (std::int32_t i = 0; i < std::int32_t(std::size(rows)); ++i) {
        const Row& row = rows[i];
        zv::ZVData byHand;
        if (!row.stored.empty())
            byHand.SetDescription(row.stored);
        for (const zv::ZVData* record :
             {&fromFile->GetItem(i), &fromStream->GetItem(i), static_cast<const zv::ZVData*>(&byHand)}) {
            const zv::ZVData::TextPrefix description = record->GetDescriptionPrefix(row.limit);
            EXPECT_EQ(description.text, row.text) << row.what;
            EXPECT_EQ(description.goesOn, row.goesOn) << row.what;
        }
        const zv::ZVData::TextPrefix script = fromFile->GetItem(i).GetScriptPrefix(row.limit);
        EXPECT_EQ(script.text, row.text) << row.what;
        EXPECT_EQ(script.goesOn, row.goesOn) << row.what;
    }
}

// Whether a title has a script is told by the script's stored length and its first byte: a
// script stored as bytes that begin with zero is an empty one.
TEST(CatalogueTexts, HasAScriptExactlyWhenItsScriptHoldsACharacter) {
    const std::pair<std::string, bool> rows[] = {{"", false},
                                                 {std::string("\0", 1), false},
                                                 {std::string("\0run", 4), false},
                                                 {"r", true},
                                                 {std::string(300000, 'r'), true}};
    std::vector<std::string> records;
    for (const auto& [script, has] : rows)
        records.push_back(recordBytes("title", "", script));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scripts.zdb"));
    writeFile(path, catalogueBytes(records));
    const auto fromFile = loadFile(path);
    const auto fromStream = loadBytes(catalogueBytes(records));
    for (std::int32_t i = 0; i < std::int32_t(std::size(rows)); ++i) {
        const auto& [script, has] = rows[i];
        EXPECT_EQ(fromFile->GetItem(i).HasScript(), has) << i;
        EXPECT_EQ(fromStream->GetItem(i).HasScript(), has) << i;
        zv::ZVData byHand;
        byHand.SetScript(script);
        EXPECT_EQ(byHand.HasScript(), has) << i;
    }
}

// A catalogue loaded from a file of its own. The order of the members matters: the path is made
// from the folder, and the database, declared last, is destroyed before the folder is deleted.
struct Opened {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("open.zdb"));
    // The file holds 143 bytes: the 8-byte header, 73 for the first record and 62 for the second.
    std::string bytes = catalogueBytes({recordBytes("one", "first description", "first script"),
                                        recordBytes("two", "second description", "")});
    std::unique_ptr<zv::ZVDatabase> database;

    Opened() {
        writeFile(path, bytes);
        // The time is set before loading, so the catalogue meets the file with its old time.
        // Setting it afterwards would itself be a change under the open catalogue.
        makeOld(path);
        database = loadFile(path);
    }
};

TEST(CatalogueTexts, AFileChangedInPlaceGivesAClearErrorAndASaveIsRefused) {
    struct Change {
        const char* what;
        void (*change)(const QString& path, const std::string& bytes);
    };
    const Change changes[] = {
        {"shrunk",
         [](const QString& path, const std::string& bytes) {
             ASSERT_EQ(truncate(QFile::encodeName(path), qint64(bytes.size()) - 30), 0);
         }},
        {"rewritten with other bytes of the same size",
         [](const QString& path, const std::string& bytes) {
             std::string other = bytes;
             other.replace(other.find("first"), 5, "FIRST");
             writeFile(path, other);
         }},
        {"emptied", [](const QString& path, const std::string&) { writeFile(path, ""); }},
        {"rewritten with other bytes of the same size and its old time set back",
         [](const QString& path, const std::string& bytes) {
             std::string other = bytes;
             other.replace(other.find("first"), 5, "FIRST");
             writeFile(path, other);
             makeOld(path);
         }},
    };
    for (const Change& change : changes) {
        Opened opened;
        change.change(opened.path, opened.bytes);
        const std::string message = opened.path.toStdString() +
                                    " has been changed since it was read: its descriptions and scripts "
                                    "can no longer be read from it";
        const zv::ZVData& first = opened.database->GetItem(0);
        EXPECT_EQ(errorOf([&] { first.GetDescription(); }), message) << change.what;
        EXPECT_EQ(errorOf([&] { saved(*opened.database); }), message) << change.what;
        EXPECT_EQ(errorOf([&] { exported(*opened.database); }), message) << change.what;
        EXPECT_EQ(errorOf([&] { zv::ZVData copy(first); }), message) << change.what;
        // What the catalogue holds itself is still there.
        EXPECT_EQ(first.GetName(), "one") << change.what;
    }
}

TEST(CatalogueTexts, AFileReplacedWholeLeavesTheOldTextsReadable) {
    Opened opened;
    const QString other = opened.folder.filePath(QStringLiteral("other.zdb"));
    writeFile(other, catalogueBytes({recordBytes("new", "a new description", "")}));
    // The rename points the path at another file and leaves the old file's bytes alone. They stay
    // readable for as long as something holds that file open.
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(opened.path).constData()),
              0);
    EXPECT_EQ(opened.database->GetItem(1).GetDescription(), "second description");
    EXPECT_EQ(saved(*opened.database), opened.bytes);
}

void readTextsFrom(zv::ZVDatabase& database, const QString& path) {
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    database.ReadTextsFrom(copy);
}

// A save that overwrites the file in place first copies it; the texts are then read from the copy.
TEST(CatalogueTexts, ReadsItsTextsFromAByteForByteCopyOfItsFile) {
    Opened opened;
    const QString backup = opened.folder.filePath(QStringLiteral("backup.zdb"));
    ASSERT_TRUE(QFile::copy(opened.path, backup));
    EXPECT_TRUE(opened.database->ReadsTextsFrom(opened.path));
    EXPECT_FALSE(opened.database->ReadsTextsFrom(backup));
    readTextsFrom(*opened.database, backup);
    EXPECT_TRUE(opened.database->ReadsTextsFrom(backup));
    // The original now holds 11 bytes of something else, so the right texts below can only come
    // from the backup.
    writeFile(opened.path, "overwritten");
    EXPECT_EQ(opened.database->GetItem(0).GetScript(), "first script");
    EXPECT_EQ(saved(*opened.database), opened.bytes);

    // With the same length as the catalogue, this candidate passes a comparison of sizes and can
    // be refused only by comparing bytes.
    const std::string sameSize = std::string(opened.bytes.size(), 'x');
    struct Refused {
        const char* what;
        std::string bytes; // empty: a folder
        std::string error;
    };
    // The messages name the backup, not the path first opened, because the backup is what the
    // texts are read from by now.
    const Refused refusals[] = {
        {"another size", "RW2",
         " is not a copy of " + backup.toStdString() + ": it holds 3 bytes, not " +
             std::to_string(opened.bytes.size())},
        {"other bytes", sameSize, " is not a copy of " + backup.toStdString() + ": their bytes differ"},
    };
    for (const Refused& refused : refusals) {
        const QString candidate = opened.folder.filePath(QStringLiteral("candidate.zdb"));
        writeFile(candidate, refused.bytes);
        EXPECT_EQ(errorOf([&] { readTextsFrom(*opened.database, candidate); }),
                  candidate.toStdString() + refused.error)
            << refused.what;
    }
    // The refusals changed nothing: the texts still come from the copy.
    EXPECT_EQ(saved(*opened.database), opened.bytes);
}

} // namespace
