// The bytes that Save and Export write for known catalogues, as checksums taken from the
// writers before the catalogue kept its texts in the file's block: a change to how records hold
// their texts must not change one byte of what is written. Beside each checksum a digest of every
// record's bytes is pinned (tests/fixtures/written-bytes), so that a failure names the records
// that differ. ZV_PIN_WRITTEN_BYTES=1 writes those files anew from what is written now.
#include "catalogue/Database.h"
#include "menuimport/MenuImport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// ASSERT_TRUE leaves only this function. After a failed open the caller goes on with an empty
// database, and its checksums fail as well.
void load(zv::ZVDatabase& database, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    database.LoadFromFile(file);
}

void import(zv::ZVDatabase& database, const QString& menu) {
    zv::ImportCallbacks callbacks;
    // Answers each question about an existing title with yes to all, so the import replaces titles
    // without waiting for a user.
    callbacks.askUpdate = [](const QString&) { return zv::kAnswerYesToAll; };
    zv::MenuImport session(database, callbacks);
    ASSERT_TRUE(session.run(menu));
}

struct Written {
    std::string saved;
    std::string exported;
};

// Runs a writer against a buffer in memory and returns what it wrote, so that Save and Export can
// be compared without touching a file.
QByteArray writtenWith(const auto& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

// Reads four bytes, lowest first, and gives 0 when fewer than four are left. The bytes 05 01 00 00
// give 5 + 256 = 261. Reading through unsigned char keeps bytes from 0x80 up from turning
// negative.
std::uint32_t int32At(const QByteArray& bytes, qsizetype at) {
    if (at + 4 > bytes.size())
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

// The saved file in pieces: the header, then each record by its fields' lengths.
std::vector<QByteArray> savedRecords(const QByteArray& saved) {
    std::vector<QByteArray> pieces{saved.left(8)};
    // Each pass moves on by at least 41 bytes, the size of a record whose texts are all empty, so
    // the loop ends even on a damaged file. The steps must follow the order in which SaveToFile
    // writes the fields; one missing step would shift all later pieces.
    for (qsizetype at = 8; at < saved.size();) {
        qsizetype end = at + 5;
        // The length is read at the old end, and then end moves past the length and the text. A
        // text of 3 bytes moves it by 7.
        const auto text = [&] { end += 4 + qsizetype(int32At(saved, end)); };
        text(); // name
        text(); // subject
        end += 4;
        text(); // publisher
        text(); // OS
        end += 4;
        text(); // description
        end += 4;
        text(); // script
        // A record that claims to reach past the end of the data is cut off there by mid.
        pieces.push_back(saved.mid(at, end - at));
        at = end;
    }
    return pieces;
}

// The export in pieces: the header, then each record's block, which begins with its CD line.
std::vector<QByteArray> exportedRecords(const QByteArray& exported) {
    // The line break in front makes the mark match only at the start of a line.
    static const QByteArray kBlockStart("\r\nZVNR   = ");
    std::vector<QByteArray> pieces;
    qsizetype from = 0;
    for (qsizetype at = exported.indexOf(kBlockStart); at >= 0; at = exported.indexOf(kBlockStart, at + 1)) {
        // The two bytes of the line break stay with the piece before. For a match at 100 the piece
        // ends at 102, and the next one begins there with ZVNR.
        pieces.push_back(exported.mid(from, at + 2 - from));
        from = at + 2;
    }
    // What follows the last mark is the last record, or the whole export when there are no
    // records, so the result has at least one piece.
    pieces.push_back(exported.mid(from));
    return pieces;
}

// Keeps the first 8 hex digits of each checksum, enough to tell which record changed; the full
// checksums in the test's table cover the complete output.
std::vector<std::string> digestsOf(const std::vector<QByteArray>& pieces) {
    std::vector<std::string> digests;
    for (const QByteArray& piece : pieces)
        digests.push_back(sha256(piece).substr(0, 8));
    return digests;
}

QString pinnedPath(const std::string& name) {
    return QStringLiteral(ZV_FIXTURES_DIR "/written-bytes/") + QString::fromStdString(name);
}

// A file that cannot be opened gives an empty list. Written output has at least one piece, so the
// sizes then differ and the comparison fails.
std::vector<std::string> pinnedDigests(const std::string& name) {
    QFile file(pinnedPath(name));
    std::vector<std::string> digests;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                digests.push_back(line.toStdString());
    return digests;
}

// Writes one digest per line, the form pinnedDigests reads, and drops the old contents. Opening
// does not create folders, so the folder for the pinned files must exist.
void pin(const std::string& name, const std::vector<std::string>& digests) {
    QFile file(pinnedPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    for (const std::string& digest : digests)
        file.write(QByteArray::fromStdString(digest + "\n"));
}

// Which pieces differ from the pinned ones: piece 0 is the header, piece k the k-th record written.
std::string differingRecords(const std::vector<std::string>& written, const std::vector<std::string>& pinned,
                             const std::function<std::string(std::size_t)>& nameOf) {
    // Stays empty when both lists agree, and the callers compare it with the empty string.
    std::string said;
    if (written.size() != pinned.size())
        said += std::to_string(written.size() - 1) + " records written, " +
                std::to_string(pinned.size() - 1) + " pinned; ";
    // Pieces are compared by position, so one record added near the front makes those after it
    // differ as well. Only the first five are named.
    int shown = 0;
    for (std::size_t i = 0; i < std::min(written.size(), pinned.size()) && shown < 5; ++i)
        if (written[i] != pinned[i]) {
            // Piece i is record i - 1 counted from zero, because piece 0 is the header. The name
            // comes from the present database, not from the pinned data.
            said += i == 0 ? std::string("the header differs; ")
                           : "record " + std::to_string(i) + " (" + nameOf(i - 1) + ") differs; ";
            ++shown;
        }
    return said;
}

Written writtenBy(zv::ZVDatabase& database, const std::string& slug) {
    const QByteArray saved = writtenWith([&](QIODevice& device) { database.SaveToFile(device); });
    const QByteArray exported = writtenWith([&](QIODevice& device) { database.ExportToFile(device); });
    const std::vector<std::string> savedDigests = digestsOf(savedRecords(saved));
    const std::vector<std::string> exportedDigests = digestsOf(exportedRecords(exported));
    // Pinning comes before the comparison, so in such a run the digests are compared with what was
    // just written. The full checksums in the test's table are not rewritten and have to be
    // changed by hand.
    if (qEnvironmentVariableIsSet("ZV_PIN_WRITTEN_BYTES")) {
        pin(slug + ".save", savedDigests);
        pin(slug + ".export", exportedDigests);
    }
    const auto name = [&](std::int32_t position) {
        return std::string(database.GetItem(position).GetName().value_or("no name"));
    };
    // Saved records stand in catalogue order, so piece numbers lead straight to positions.
    // Exported ones have an order of their own, and this list turns the k-th exported record back
    // into its position.
    const std::vector<std::int32_t> exportOrder = database.ExportOrder();
    EXPECT_EQ(differingRecords(savedDigests, pinnedDigests(slug + ".save"),
                               [&](std::size_t k) { return name(std::int32_t(k)); }),
              "")
        << slug << ": saved";
    EXPECT_EQ(differingRecords(exportedDigests, pinnedDigests(slug + ".export"),
                               [&](std::size_t k) { return name(exportOrder[k]); }),
              "")
        << slug << ": exported";
    return {sha256(saved), sha256(exported)};
}

// The checksums depend on the number of titles and the seed, so changing either one means new
// expected values. The checks are EXPECT because gtest's ASSERT cannot be used in a function that
// returns a value; after a failure the path is still returned, and loading it reports the missing
// file.
QString generatedCatalogue(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("generated.zdb"));
    QProcess zvgen;
    zvgen.start(QStringLiteral(ZV_BIN_DIR "/zvgen"), {"catalogue", "--titles", "3000", "--seed", "11", path});
    EXPECT_TRUE(zvgen.waitForFinished(60000));
    EXPECT_EQ(zvgen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zvgen.exitCode(), 0);
    return path;
}

TEST(WrittenBytes, SaveAndExportWriteWhatTheyAlwaysWrote) {
    QTemporaryDir folder;
    const QString sampleCatalogue = QStringLiteral(ZV_SOURCE_DIR "/examples/zelvador.zdb");
    const QString sampleMenu = QStringLiteral(ZV_SOURCE_DIR "/examples/menu95.exe");
    const QString generated = generatedCatalogue(folder);
    struct Row {
        const char* what;
        // Must differ from row to row, or two rows would share and overwrite the same pinned
        // files.
        std::string slug;  // the pinned records' files
        QString catalogue; // empty: start from an empty catalogue
        QString menu;      // empty: no import
        Written expected;
    };
    const Row rows[] = {
        {"sample catalogue",
         "sample-catalogue",
         sampleCatalogue,
         {},
         {"8bd333be85c5aec7210c932b80ef573f333d9c7afc0d356ea38f70ca36e0f02c",
          "76e6549dcc42ae199b77eb4718eb732f06393926ec788e3ac263de9d69b9e9c9"}},
        {"generated catalogue",
         "generated-catalogue",
         generated,
         {},
         {"e3de85c7e0df4d34ddd3ab2ddd09c4459489c88695ea4a1437a6a34ddb53c5a5",
          "091980003c55ba09464683b2f7c9194e3d6396411871a1ab2e6c63508043ba82"}},
        {"sample menu into an empty catalogue",
         "sample-menu",
         {},
         sampleMenu,
         {"2a78d50f5e6e38933edd5f038daf30af7eea11c73708f82d30c86e65f8e33999",
          "b56ebe3cae07ddd08bb29eec1f35608003ea8be1c9efeda118436ebcbd978f25"}},
        {"sample menu replacing titles of the sample catalogue",
         "sample-menu-over-sample-catalogue",
         sampleCatalogue,
         sampleMenu,
         {"19b76033c3d7f375f49bd38ae593d3389e701a18270c0d48203278dfd94e8426",
          "245d977a05daa4c239a5c6eac87e57e47e9d03638ca0b3b4dd59d84a0a068535"}},
        {"sample menu into the generated catalogue",
         "sample-menu-into-generated-catalogue",
         generated,
         sampleMenu,
         {"9a729f94f7de365c5b707b2a94e85e48bf9c461a48cbaf761ef06d0785f51b81",
          "ec58dd4d66d2e0aa5f1aa90a1d293df23e12013edc40defea082ecdbf9c01521"}},
    };
    for (const Row& row : rows) {
        // A new database for each row, so that no titles from an earlier load or import reach the
        // next checksums.
        zv::ZVDatabase database;
        if (!row.catalogue.isEmpty())
            load(database, row.catalogue);
        if (!row.menu.isEmpty())
            import(database, row.menu);
        // Compares the records first, so a failure names the differing ones before the checksums
        // of the whole output are checked below.
        const Written written = writtenBy(database, row.slug);
        EXPECT_EQ(written.saved, row.expected.saved) << row.what;
        EXPECT_EQ(written.exported, row.expected.exported) << row.what;
    }
}

} // namespace
