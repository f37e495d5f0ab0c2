#include "catalogue/Database.h"
#include "catalogue/TitleMatch.h"
#include "platform/Errors.h"
#include "unit/support/FailingDevice.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

using zv::Text;

// Least significant byte first, whatever the host's own order: 12 becomes 0C 00 00 00. The
// unsigned cast gives negative values their two's complement bytes, so -5 becomes FB FF FF FF.
std::string int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff), char(bits >> 24 & 0xff)};
}

// The length counts bytes and there is no terminator; an empty text is four zero bytes.
std::string textField(const std::string& text) {
    return int32(std::int32_t(text.size())) + text;
}

// The defaults describe the same record as kExampleRecord. Tests name the fields they change with
// designated initialisers, which must follow the order of declaration here.
struct RecordBytes {
    std::int32_t cd = 1;
    char category = 2;
    std::string name = "abc";
    std::string description{};
    std::int32_t disc = 1;
    std::string script{};
};

// Version 0 ends after the description, version 1 adds the disc and version 2 the script. With all
// texts empty a record takes 33, 37 or 41 bytes, and the byte positions in the tests below are
// counted from that.
std::string recordBytes(const RecordBytes& r, int version) {
    std::string bytes = int32(r.cd) + r.category + textField(r.name) + textField("") + int32(0) +
                        textField("") + textField("") + int32(0) + textField(r.description);
    if (version >= 1)
        bytes += int32(r.disc);
    if (version >= 2)
        bytes += textField(r.script);
    return bytes;
}

// Loads bytes the way the window does, keeping the catalogue whatever happens.
struct Loaded {
    std::unique_ptr<zv::ZVDatabase> database = std::make_unique<zv::ZVDatabase>();
    // Stays empty when the load succeeded.
    std::string error;
};

Loaded load(const std::string& bytes) {
    Loaded result;
    // These bytes and the buffer are gone when load returns, so a test that reads texts afterwards
    // also checks that the database does not depend on the device.
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    try {
        result.database->LoadFromFile(buffer);
    } catch (const zv::ZVError& error) {
        result.error = error.what();
    }
    return result;
}

std::string save(const zv::ZVDatabase& database) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    database.SaveToFile(buffer);
    return data.toStdString();
}

// A missing fixture fails the test without stopping it; the result is then empty and later
// comparisons fail too.
std::string readFixture(const char* name) {
    QFile file(QStringLiteral(ZV_FIXTURES_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Lengths are passed explicitly because the literals contain zero bytes. The number 3 and "abc"
// are separate literals, since a hex escape would take the letters a, b and c as further digits.
// The 24 zeros are six empty four-byte fields, and the whole record is 44 bytes long.
const std::string kExampleRecord = std::string("\x01\x00\x00\x00\x02", 5) +
                                   std::string("\x03\x00\x00\x00", 4) + "abc" + std::string(24, '\0') +
                                   std::string("\x01\x00\x00\x00", 4) + std::string(4, '\0');

TEST(CatalogueFile, WritesTheOneRecordExampleByteForByte) {
    zv::ZVDatabase database;
    auto record = std::make_unique<zv::ZVData>();
    record->SetCdNumber(1);
    record->SetCategory(2);
    record->SetName("abc");
    database.AppendRecord(std::move(record));

    // Eight header bytes and 44 record bytes make 52. The disc is not set above, so the 1 in the
    // example is also the default of a new ZVData.
    const std::string expected = std::string("RW2\0\x01\x00\x00\x00", 8) + kExampleRecord;
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(save(database), expected);
    EXPECT_EQ(readFixture("one-record.zdb"), expected);
}

TEST(CatalogueFile, EmptyCatalogueIsEightBytesAndReadsBackAsVersionTwo) {
    zv::ZVDatabase empty;
    const std::string bytes = save(empty);
    EXPECT_EQ(bytes, std::string("RW2\0\0\0\0\0", 8));
    const Loaded loaded = load(bytes);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.database->GetCount(), 0);
    EXPECT_EQ(loaded.database->GetVersion(), 2);
}

TEST(CatalogueFile, ReadsEveryVersionWhateverTheFourthByte) {
    struct Row {
        const char* what;
        std::string magic;
        int version;
        std::int32_t disc;
        Text script;
    };
    // The record below has disc 7 and a script in every row, but recordBytes leaves out what the
    // version lacks. Version 0 must therefore give disc 1 and no script, version 1 disc 7 and no
    // script.
    const Row rows[] = {
        {"version 0", std::string("RXK\0", 4), 0, 1, std::nullopt},
        {"version 0, other fourth byte", "RXK!", 0, 1, std::nullopt},
        {"version 1", std::string("RW1\0", 4), 1, 7, std::nullopt},
        {"version 2", std::string("RW2\0", 4), 2, 7, "install"},
        {"version 2, fourth byte 0xff", "RW2\xff", 2, 7, "install"},
    };
    for (const Row& row : rows) {
        const RecordBytes record{.cd = 12, .name = "Zork", .disc = 7, .script = "install"};
        const Loaded loaded = load(row.magic + int32(1) + recordBytes(record, row.version));
        ASSERT_EQ(loaded.error, "") << row.what;
        ASSERT_EQ(loaded.database->GetCount(), 1) << row.what;
        EXPECT_EQ(loaded.database->GetVersion(), row.version) << row.what;
        const zv::ZVData& read = loaded.database->GetItem(0);
        EXPECT_EQ(read.GetCdNumber(), 12) << row.what;
        EXPECT_EQ(read.GetName(), Text("Zork")) << row.what;
        EXPECT_EQ(read.GetDisc(), row.disc) << row.what;
        EXPECT_EQ(read.GetScript(), row.script) << row.what;
    }
}

TEST(CatalogueFile, OlderVersionsAreSavedAsVersionTwoWithDiscAndEmptyScript) {
    // The version 0 record lacks the last eight bytes of the example, disc 1 and script length 0,
    // which saving has to add.
    const Loaded loaded = load(std::string("RXK\0", 4) + int32(1) + recordBytes({}, 0));
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(save(*loaded.database), std::string("RW2\0\x01\x00\x00\x00", 8) + kExampleRecord);
    EXPECT_EQ(loaded.database->GetVersion(), 0) << "saving leaves the version read";
}

TEST(CatalogueFile, CountsAndTrailingBytes) {
    struct Row {
        const char* what;
        std::string bytes;
        std::int32_t records;
    };
    const std::string header = std::string("RW2\0", 4);
    // A whole record follows the count of -1, so a reader that took the count as unsigned or
    // ignored it would return a record or an error here.
    const Row rows[] = {
        {"count 0 reads nothing after it", header + int32(0) + "junk", 0},
        {"negative count reads nothing", header + int32(-1) + recordBytes({}, 2), 0},
        {"most negative count", header + int32(INT32_MIN), 0},
        {"bytes after the last record are not read", readFixture("trailing-bytes.zdb"), 1},
    };
    for (const Row& row : rows) {
        const Loaded loaded = load(row.bytes);
        EXPECT_EQ(loaded.error, "") << row.what;
        EXPECT_EQ(loaded.database->GetCount(), row.records) << row.what;
    }
}

TEST(CatalogueFile, RefusesDamagedFilesKeepingTheRecordsBeforeTheDamage) {
    struct Row {
        const char* fixture;
        const char* error;
        std::int32_t recordsKept;
        int version;
    };
    const Row rows[] = {
        {"text-file.zdb", "File is not a zelvador database file", 0, 1},
        {"truncated-header.zdb", "File is damaged: the header ends early at byte 6", 0, 2},
        {"truncated-record.zdb", "File is damaged: record 2 ends early at byte 100", 1, 2},
        {"negative-length.zdb", "File is damaged: record 1 has a negative text length (-5) at byte 13", 0, 2},
        {"oversized-length.zdb",
         "File is damaged: record 1 has a text of 1000 bytes at byte 13, but only 32 bytes follow", 0, 2},
    };
    for (const Row& row : rows) {
        const Loaded loaded = load(readFixture(row.fixture));
        EXPECT_EQ(loaded.error, row.error) << row.fixture;
        EXPECT_EQ(loaded.database->GetCount(), row.recordsKept) << row.fixture;
        EXPECT_EQ(loaded.database->GetVersion(), row.version) << row.fixture;
    }
    const Loaded kept = load(readFixture("truncated-record.zdb"));
    ASSERT_EQ(kept.database->GetCount(), 1);
    EXPECT_EQ(kept.database->GetItem(0).GetName(), Text("first"));
    EXPECT_EQ(kept.database->GetCdLabels(), std::vector<std::string>{"Zelvador 03"});
}

// Three bytes decide the kind of file, so fewer count as a foreign file and not as a damaged
// header.
TEST(CatalogueFile, RefusesShortAndEmptyFilesAsAnotherKind) {
    for (const std::string& bytes : {std::string(), std::string("R"), std::string("RW")}) {
        const Loaded loaded = load(bytes);
        EXPECT_EQ(loaded.error, "File is not a zelvador database file") << bytes;
    }
}

TEST(CatalogueFile, EveryCutOfAGoodFileIsRefusedAndKeepsTheWholeRecordsBeforeIt) {
    std::string good = std::string("RW2\0", 4) + int32(3);
    std::vector<std::size_t> recordEnds;
    for (const RecordBytes& record :
         {RecordBytes{.cd = 9, .name = "one", .description = "two\nlines\n"},
          RecordBytes{.cd = 10, .name = "", .script = "s"}, RecordBytes{.cd = 100, .name = "three"}}) {
        good += recordBytes(record, 2);
        recordEnds.push_back(good.size());
    }
    ASSERT_EQ(load(good).database->GetCount(), 3);
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const Loaded loaded = load(good.substr(0, cut));
        EXPECT_NE(loaded.error, "") << "cut at " << cut;
        std::int32_t whole = 0;
        for (const std::size_t end : recordEnds)
            whole += end <= cut ? 1 : 0;
        // Below three smallest records after the header, the count itself cannot be true.
        const std::string damaged = cut < 3   ? "File is not a zelvador database file"
                                    : cut < 8 ? "File is damaged: the header ends early at byte "
                                    : cut < 8 + 3 * 41
                                        ? "File is damaged: the header counts 3 titles, "
                                        : "File is damaged: record " + std::to_string(whole + 1) + " ";
        if (cut >= 8 && cut < 8 + 3 * 41)
            whole = 0;
        EXPECT_EQ(loaded.error.substr(0, damaged.size()), damaged) << "cut at " << cut;
        EXPECT_EQ(loaded.database->GetCount(), whole) << "cut at " << cut;
    }
}

// A count is believed only as far as the bytes after the header can hold that many of the
// version's smallest records (33, 37 and 41 bytes): a lying header is refused before any record is
// read, never after reading what the count claims.
TEST(CatalogueFile, ACountTheFileCannotHoldIsRefusedBeforeAnyRecordIsRead) {
    struct Row {
        const char* what;
        std::string bytes;
        std::string error;
        std::int32_t records;
    };
    const auto header = [](const char* magic, std::int32_t count) {
        return std::string(magic, 3) + '\0' + int32(count);
    };
    const Row rows[] = {
        {"two smallest version 2 records, counted as two", header("RW2", 2) + std::string(82, '\0'), "", 2},
        {"two smallest version 2 records, counted as three", header("RW2", 3) + std::string(82, '\0'),
         "File is damaged: the header counts 3 titles, but the 82 bytes after it hold at most 2", 0},
        {"version 1 records are 37 bytes at least", header("RW1", 3) + std::string(110, '\0'),
         "File is damaged: the header counts 3 titles, but the 110 bytes after it hold at most 2", 0},
        {"version 0 records are 33 bytes at least", header("RXK", 3) + std::string(99, '\0'), "", 3},
        {"the most a count can say", header("RW2", INT32_MAX) + recordBytes({}, 2),
         "File is damaged: the header counts 2147483647 titles, but the 44 bytes after it hold at most 1", 0},
        {"a count with nothing after it", header("RW2", 1),
         "File is damaged: the header counts 1 titles, but the 0 bytes after it hold at most 0", 0},
    };
    for (const Row& row : rows) {
        const Loaded loaded = load(row.bytes);
        EXPECT_EQ(loaded.error, row.error) << row.what;
        EXPECT_EQ(loaded.database->GetCount(), row.records) << row.what;
    }
}

// A 1 GiB file of zeros after a header that claims 2^31-1 titles, as a sparse file that costs
// the disk nothing: refused at once, without reading its gigabyte.
TEST(CatalogueFile, ASparseFileWithALyingCountIsRefusedWithoutReadingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("sparse.zdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const std::string header = std::string("RW2\0", 4) + int32(INT32_MAX);
    ASSERT_EQ(file.write(header.data(), qint64(header.size())), qint64(header.size()));
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    ASSERT_TRUE(file.seek(0));
    zv::ZVDatabase database;
    try {
        database.LoadFromFile(file);
        ADD_FAILURE() << "read";
    } catch (const zv::ZVError& error) {
        EXPECT_EQ(error.text().toStdString(), "File is damaged: the header counts 2147483647 titles, but the "
                                              "1073741816 bytes after it hold at most 26188824");
    }
    EXPECT_EQ(database.GetCount(), 0);
}

TEST(CatalogueFile, HugeLengthIsRefusedBeforeAllocating) {
    // Room after the length for the rest of one smallest record, so that the count is believed.
    const std::string bytes =
        std::string("RW2\0", 4) + int32(1) + int32(1) + '\x02' + int32(INT32_MAX) + std::string(32, '\0');
    EXPECT_EQ(
        load(bytes).error,
        "File is damaged: record 1 has a text of 2147483647 bytes at byte 13, but only 32 bytes follow");
}

TEST(CatalogueFile, EmptyAndAbsentTextsAreBothWrittenAsLengthZeroAndReadBackAsAbsent) {
    zv::ZVDatabase database;
    auto empty = std::make_unique<zv::ZVData>();
    empty->SetName("");
    empty->SetDescription("");
    empty->SetScript("");
    database.AppendRecord(std::move(empty));
    database.AppendRecord(std::make_unique<zv::ZVData>());
    const std::string bytes = save(database);
    // A record without text takes 41 bytes, so the first one spans bytes 8 to 48 and the second
    // starts at 49.
    EXPECT_EQ(bytes.substr(8, 41), bytes.substr(49, 41));
    const Loaded loaded = load(bytes);
    ASSERT_EQ(loaded.database->GetCount(), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.database->GetItem(i).GetName(), std::nullopt);
        EXPECT_EQ(loaded.database->GetItem(i).GetDescription(), std::nullopt);
        EXPECT_EQ(loaded.database->GetItem(i).GetScript(), std::nullopt);
    }
}

TEST(CatalogueFile, RoundTripKeepsOrderFieldsAndOneLabelPerCd) {
    std::string bytes = std::string("RW2\0", 4) + int32(4);
    // CD 9 comes twice and the numbers are out of order: records must keep the order of the file,
    // while the labels come sorted and without the repeat. The \r\n in the description must pass
    // through unchanged.
    for (const auto& [cd, name] : {std::pair{100, "c"}, {9, "a"}, {10, "b"}, {9, "d"}})
        bytes += recordBytes({.cd = cd, .category = 3, .name = name, .description = "x\r\ny"}, 2);
    const Loaded loaded = load(bytes);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(save(*loaded.database), bytes);
    EXPECT_EQ(loaded.database->GetCdLabels(),
              (std::vector<std::string>{"Zelvador 09", "Zelvador 10", "Zelvador 100"}));
    EXPECT_EQ(loaded.database->GetItem(2).GetName(), Text("b"));
    EXPECT_EQ(loaded.database->GetItem(2).GetDescription(), Text("x\r\ny"));
}

TEST(CatalogueFile, EveryCdNumberGetsItsLabelOnceWhateverItsSize) {
    // Eight different numbers among twelve, with negative ones, both ends of the 32-bit range and
    // values on either side of 65536. The labels after loading must equal those from adding each
    // label singly, order included.
    const std::int32_t cds[] = {7, -3, 0, 65535, 65536, 7, 70000, INT32_MIN, -3, 70000, INT32_MAX, 65536};
    std::string bytes = std::string("RW2\0", 4) + int32(std::int32_t(std::size(cds)));
    zv::ZVDatabase expected;
    for (const std::int32_t cd : cds) {
        bytes += recordBytes({.cd = cd}, 2);
        zv::ZVData record;
        record.SetCdNumber(cd);
        expected.AddCdLabel(record.CdLabel());
    }
    const Loaded loaded = load(bytes);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.database->GetCdLabels(), expected.GetCdLabels());
    EXPECT_EQ(loaded.database->GetCdLabels().size(), 8u);
}

// A pipe cannot tell its size: texts grow as bytes come, and a cut is still found.
class PipeDevice : public QIODevice {
public:
    explicit PipeDevice(std::string bytes, std::size_t piece = 3) : bytes(std::move(bytes)), piece(piece) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 size) override {
        // A pipe hands over a few bytes at a time.
        const std::size_t given = std::min<std::size_t>({std::size_t(size), bytes.size() - at, piece});
        std::memcpy(out, bytes.data() + at, given);
        at += given;
        return qint64(given);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::string bytes;
    std::size_t piece;
    std::size_t at = 0;
};

// A stream's bytes are kept as they come, in a block that grows past the size of the heap's
// blocks and then in place: texts of many megabytes read back whole.
TEST(CatalogueFile, AStreamsLongTextsAreKeptWholeAsItsBytesGrow) {
    std::string description;
    for (int i = 0; description.size() < (std::size_t(9) << 20); ++i)
        description += "line " + std::to_string(i) + "\r\n";
    const std::string bytes = std::string("RW2\0", 4) + int32(2) +
                              recordBytes({.description = description}, 2) +
                              recordBytes({.name = "last", .script = "run"}, 2);
    PipeDevice pipe(bytes, std::size_t(64) << 10);
    zv::ZVDatabase database;
    database.LoadFromFile(pipe);
    ASSERT_EQ(database.GetCount(), 2);
    EXPECT_EQ(database.GetItem(0).GetDescription(), Text(description));
    EXPECT_EQ(database.GetItem(1).GetScript(), Text("run"));
}

// A stream cannot tell its size, so its count cannot be held against it: more than a million
// titles is refused at once, and a count it does not keep is found as the bytes end.
TEST(CatalogueFile, AStreamHoldsAtMostAMillionTitles) {
    const auto header = [](std::int32_t count) { return std::string("RW2\0", 4) + int32(count); };
    const std::string record = recordBytes({}, 2);
    for (const auto& [what, bytes, error] : {
             std::tuple{"a million and one", header(1'000'001) + record,
                        std::string("File too large: the header counts 1000001 titles, more than the 1000000 "
                                    "a stream is read for")},
             std::tuple{"the most a count can say", header(INT32_MAX),
                        std::string("File too large: the header counts 2147483647 titles, more than the "
                                    "1000000 a stream is read for")},
             std::tuple{"a million, of which one comes", header(1'000'000) + record,
                        std::string("File is damaged: record 2 ends early at byte 52")},
         }) {
        PipeDevice pipe(bytes);
        zv::ZVDatabase database;
        std::string message;
        try {
            database.LoadFromFile(pipe);
        } catch (const zv::ZVError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, error) << what;
    }
}

TEST(CatalogueFile, ReadsFromADeviceThatCannotTellItsSize) {
    // The description's length field starts at byte 40 and its four letters at 44, so the cuts
    // fall right before the length and after two letters. Without a known size, both are reported
    // as an early end at the byte where the data stopped.
    const std::string good = std::string("RW2\0", 4) + int32(1) + recordBytes({.description = "long"}, 2);
    for (const auto& [what, bytes, error] : {std::tuple{"whole", good, ""},
                                             std::tuple{"cut before the description", good.substr(0, 40),
                                                        "File is damaged: record 1 ends early at byte 40"},
                                             std::tuple{"cut inside the description", good.substr(0, 46),
                                                        "File is damaged: record 1 ends early at byte 46"}}) {
        PipeDevice pipe(bytes);
        zv::ZVDatabase database;
        std::string message;
        try {
            database.LoadFromFile(pipe);
        } catch (const zv::ZVError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, error) << what;
    }
}

// After a short write the rest is tried again, so that the system can say why it failed.
TEST(CatalogueFile, SaveReportsAFailingOrShortWrite) {
    struct Row {
        qint64 capacity;
        bool silent;
        const char* error;
    };
    zv::ZVDatabase database;
    database.AppendRecord(std::make_unique<zv::ZVData>());
    for (const Row& row :
         {Row{0, false, "No space left on device"}, Row{10, false, "No space left on device"},
          Row{10, true, "only 10 of 49 bytes could be written"}}) {
        zvtest::FailingDevice device(row.capacity, row.silent);
        try {
            database.SaveToFile(device);
            ADD_FAILURE() << "no error at capacity " << row.capacity;
        } catch (const zv::ZVError& e) {
            EXPECT_EQ(std::string(e.what()), row.error) << row.capacity << (row.silent ? " silent" : "");
        }
    }
}

// Drops whatever the export writes before its first title, so that comparisons cover the titles
// alone. The database needs at least one title: without "ZVNR" the find gives npos and substr
// throws out_of_range.
std::string exportOf(const zv::ZVDatabase& database) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    database.ExportToFile(buffer);
    const std::string text = data.toStdString();
    return text.substr(text.find("ZVNR"));
}

// A text is the bytes before its first zero byte, whether read from a file or set: what comes
// after it is neither shown, searched, exported nor saved.
TEST(CatalogueFile, ATextEndsAtItsFirstZeroByte) {
    // The sizes 5 and 7 keep the zero bytes inside the strings; a plain literal would stop at the
    // first one. The lengths in the file count the hidden bytes too.
    const std::string withZeros = std::string("RW2\0", 4) + int32(1) +
                                  recordBytes({.name = std::string("ab\0cd", 5),
                                               .description = std::string("\0hidden", 7),
                                               .script = std::string("run\0\0", 5)},
                                              2);
    const std::string cut = std::string("RW2\0", 4) + int32(1) +
                            recordBytes({.name = "ab", .description = "", .script = "run"}, 2);
    const Loaded fromFile = load(withZeros);
    ASSERT_EQ(fromFile.error, "");
    zv::ZVDatabase fromSetters;
    auto record = std::make_unique<zv::ZVData>();
    record->SetCdNumber(1);
    record->SetCategory(2);
    record->SetName(std::string("ab\0cd", 5));
    record->SetDescription(std::string("\0hidden", 7));
    record->SetScript(std::string("run\0\0", 5));
    fromSetters.AppendRecord(std::move(record));

    for (const zv::ZVDatabase* database : {fromFile.database.get(), &fromSetters}) {
        const zv::ZVData& title = database->GetItem(0);
        EXPECT_EQ(title.GetName(), "ab");
        // Empty, not absent: the text has seven bytes, the first of them zero. A length of 0 in
        // the file would be read as absent.
        EXPECT_EQ(title.GetDescription(), "");
        EXPECT_EQ(title.GetScript(), "run");
        EXPECT_EQ(save(*database), cut);
        // Fields that were not set get no line, and the script runs straight into its end mark
        // because it has no line break of its own.
        EXPECT_EQ(exportOf(*database), "ZVNR   = 1\r\nCAT    = Game\r\nNAME   = ab\r\nDISC   = 1\r\n"
                                       "DESC   =\r\n<END>\r\nSCRIPT =\r\nrun<END>\r\n");
        const std::int32_t rows[] = {0};
        EXPECT_EQ(zv::SearchRows(*database, rows, zv::SearchField::Name, "ab").size(), 1u);
        EXPECT_TRUE(zv::SearchRows(*database, rows, zv::SearchField::Name, "cd").empty());
        EXPECT_TRUE(zv::SearchRows(*database, rows, zv::SearchField::Description, "hidden").empty());
    }
}

// Texts that refer into the file's bytes and texts set on the record write the same bytes, and
// a second file read into the same catalogue leaves the records of the first intact.
TEST(CatalogueFile, RecordsReadFromAFileAndRecordsSetByHandSaveAlike) {
    std::string bytes = std::string("RW1\0", 4) + int32(3);
    for (const auto& [cd, name, description] :
         {std::tuple{4, "four", "x\ny\n"}, {2, "", "two"}, {4, "another", ""}})
        bytes += recordBytes({.cd = cd, .category = 1, .name = name, .description = description}, 1);
    Loaded loaded = load(bytes);
    ASSERT_EQ(loaded.error, "");
    zv::ZVDatabase byHand;
    for (std::int32_t i = 0; i < loaded.database->GetCount(); ++i) {
        const zv::ZVData& read = loaded.database->GetItem(i);
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(read.GetCdNumber());
        record->SetCategory(read.GetCategory());
        // An absent text is left unset instead of being set to an empty one. The disc is not
        // copied either: the file holds 1 for all three records, as a new ZVData does.
        if (read.GetName())
            record->SetName(*read.GetName());
        if (read.GetDescription())
            record->SetDescription(*read.GetDescription());
        byHand.AppendRecord(std::move(record));
    }
    const std::string saved = save(*loaded.database);
    EXPECT_EQ(save(byHand), saved);
    EXPECT_EQ(exportOf(byHand), exportOf(*loaded.database));

    QByteArray second = QByteArray::fromStdString(std::string("RW2\0", 4) + int32(1) + kExampleRecord);
    QBuffer buffer(&second);
    buffer.open(QIODevice::ReadOnly);
    loaded.database->LoadFromFile(buffer);
    ASSERT_EQ(loaded.database->GetCount(), 4);
    // Loading again appends, so the first three records must come out as before. The eight header
    // bytes are skipped because the count in them is now 4 instead of 3.
    EXPECT_EQ(save(*loaded.database).substr(8, saved.size() - 8), saved.substr(8));
    EXPECT_EQ(loaded.database->GetItem(3).GetName(), "abc");
}

// True for a type that has either setter. The check needs a template parameter: there a missing
// method makes the expression false, while outside a template it would not compile.
template <typename Editor>
concept MovesTitles = requires(Editor editor) {
    editor.SetCdNumber(1);
}
|| requires(Editor editor) {
    editor.SetCategory(1);
};

// A record taken out of a catalogue read from a file owns its texts: it reads them after the
// catalogue is gone. The catalogue hands its records out for reading only; edits go through it
// and cannot move a title to another CD or category behind the counts of HasEntries.
TEST(ZVDatabase, ARecordTakenOutOutlivesItsCatalogueAndEditsKeepTheCounts) {
    // Even a catalogue that is not const itself must hand out a const record.
    static_assert(
        std::is_const_v<std::remove_reference_t<decltype(std::declval<zv::ZVDatabase&>().GetItem(0))>>);
    static_assert(!MovesTitles<zv::TitleEditor>);
    zv::ZVData taken;
    {
        Loaded loaded = load(
            std::string("RW2\0", 4) + int32(1) +
            recordBytes({.cd = 7, .name = "Taken", .description = "read from the file", .script = "go"}, 2));
        ASSERT_EQ(loaded.error, "");
        // GetItem returns a const reference, so std::move cannot empty the record and the
        // assignment copies it. The edits that follow must change the catalogue's record and leave
        // taken alone.
        taken = std::move(loaded.database->GetItem(0));
        zv::TitleEditor editor = loaded.database->EditItem(0);
        editor.SetName("Edited");
        editor.SetDescription("new");
        EXPECT_EQ(loaded.database->GetItem(0).GetName(), "Edited");
        EXPECT_EQ(loaded.database->GetItem(0).GetDescription(), "new");
        EXPECT_TRUE(loaded.database->HasEntries(7, 2));
        // Index 1 is one past the last record.
        EXPECT_THROW(loaded.database->EditItem(1), std::out_of_range);
        loaded.database->DeleteEntries(7, 2);
        EXPECT_EQ(loaded.database->GetCount(), 0);
    }
    // The catalogue was destroyed at the end of the block above, so texts still referring to its
    // bytes would dangle here.
    EXPECT_EQ(taken.GetName(), "Taken");
    EXPECT_EQ(taken.GetDescription(), "read from the file");
    EXPECT_EQ(taken.GetScript(), "go");
    EXPECT_EQ(taken.GetCdNumber(), 7);
}

// What the window takes for a catalogue among dropped files: the reader's own magics.
TEST(CatalogueFile, StartsAsCatalogueByTheMagicOfAnyVersion) {
    using namespace std::string_view_literals;
    // The sv suffix keeps zero bytes in the length. Three bytes are enough, and 0x07 as the fourth
    // does not matter.
    for (const std::string_view head : {"RXK"sv, "RW1\x07"sv, "RW2\0\0\0\0\0"sv})
        EXPECT_TRUE(zv::StartsAsCatalogue(head)) << head;
    // Refused are heads that are too short, in lower case, of an unknown version, or the MZ of a
    // Windows executable.
    for (const std::string_view head : {""sv, "RW"sv, "rw2\0"sv, "MZ\x90\0"sv, "RW3\0"sv})
        EXPECT_FALSE(zv::StartsAsCatalogue(head)) << head;
}

} // namespace
