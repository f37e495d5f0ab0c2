// The exports are made in pieces on worker threads and written in order: the bytes are those of
// one visit in order, and a failure on either side ends the export with its message.
#include "format/ExportPieces.h"
#include "catalogue/Database.h"
#include "catalogue/WriteToPath.h"
#include "format/ByteSink.h"
#include "platform/Errors.h"
#include "unit/support/FailingDevice.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A catalogue of titles whose descriptions are in its file, as a read leaves them.
void makeCatalogue(const QString& path, int titles) {
    zv::ZVDatabase made;
    for (int i = 0; i < titles; ++i) {
        zv::ZVData record;
        record.SetCdNumber(i % 97);
        record.SetName("Title " + std::to_string((i * 7919) % titles));
        record.SetDescription(std::string(std::size_t(i % 200), char('a' + i % 26)) + "\n" +
                              std::to_string(i));
        if (i % 3 == 0)
            record.SetScript("SETUP " + std::to_string(i));
        made.AppendRecord(std::move(record));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    made.SaveToFile(file);
}

void load(zv::ZVDatabase& database, QFile& file) {
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    database.LoadFromFile(file);
}

// What each record puts out: its position, its name and both long texts.
const zv::PieceFormatter kFormatter = [](zv::ByteSink& sink) {
    return [&sink](std::int32_t position, const zv::ZVData& record, const zv::LongTexts& texts) {
        sink.writeBytes(std::to_string(position) + " " + std::string(record.GetName().value_or("")) + "|" +
                        std::string(texts.description.value_or("-")) + "|" +
                        std::string(texts.script.value_or("-")) + "\n");
    };
};

std::string inPieces(const zv::ZVDatabase& database, const std::vector<std::int32_t>& order,
                     std::size_t pieceRecords) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    zv::ExportInPieces(database, order, "header\n", buffer, kFormatter, pieceRecords);
    return buffer.data().toStdString();
}

std::string inOneVisit(const zv::ZVDatabase& database, const std::vector<std::int32_t>& order) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    zv::ByteSink sink(buffer);
    sink.writeBytes("header\n");
    database.VisitTexts(order, true, kFormatter(sink));
    sink.flush();
    return buffer.data().toStdString();
}

TEST(ExportPiecesTest, PiecesMadeAtOnceAreWrittenInTheirOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.zdb"));
    makeCatalogue(path, 20000);
    zv::ZVDatabase database;
    QFile file(path);
    load(database, file);
    const std::vector<std::int32_t> order = database.ExportOrder();
    const std::string expected = inOneVisit(database, order);
    for (const std::size_t pieceRecords :
         {std::size_t(1), std::size_t(7), std::size_t(1000), std::size_t(20000)}) {
        SCOPED_TRACE(pieceRecords);
        EXPECT_TRUE(inPieces(database, order, pieceRecords) == expected);
    }
    // The whole exports, in pieces of the default size, against the same catalogue read again.
    QBuffer first;
    first.open(QIODevice::WriteOnly);
    database.ExportToFile(first);
    zv::ZVDatabase again;
    QFile second(path);
    load(again, second);
    QBuffer other;
    other.open(QIODevice::WriteOnly);
    again.ExportToFile(other);
    EXPECT_TRUE(first.data() == other.data());
    EXPECT_GT(first.data().size(), 2'000'000);
}

// An export to a path is written past the system's cache in aligned blocks: at every edge of a
// block and a piece its bytes are those written to a buffer.
TEST(ExportPiecesTest, AnExportToAPathHoldsTheBytesOfTheSameExportToABuffer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edges.zdb"));
    {
        zv::ZVDatabase made;
        const auto add = [&](int cd, const std::string& name, const std::string& description) {
            zv::ZVData record;
            record.SetCdNumber(cd);
            record.SetName(name);
            record.SetDescription(description);
            made.AppendRecord(std::move(record));
        };
        // CD 1 fills more than a piece with empty descriptions alone.
        for (int i = 0; i < 5000; ++i)
            add(1, "Empty " + std::to_string(i), "");
        // A description longer than a block, over the edge of two pieces.
        for (int i = 0; i < 3000; ++i)
            add(2, "Title " + std::to_string(i), i == 1500 ? std::string(9 << 20, 'x') + "\n" : "text\nmore");
        // The last bytes of the file: the last record's description.
        add(3, "Last", "the end of the file");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        made.SaveToFile(file);
    }
    zv::ZVDatabase database;
    QFile file(path);
    load(database, file);
    for (const zv::ExportFormat format : {zv::ExportFormat::Text, zv::ExportFormat::Csv}) {
        SCOPED_TRACE(int(format));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        zv::writeExport(database, buffer, format);
        const QString out = dir.filePath(QStringLiteral("out"));
        zv::exportCatalogueFile(database, out, format);
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(bytes.size(), buffer.data().size());
        EXPECT_TRUE(bytes == buffer.data());
    }
}

TEST(ExportPiecesTest, AFileChangedUnderTheWorkersEndsTheExportWithItsMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("changing.zdb"));
    makeCatalogue(path, 20000);
    zv::ZVDatabase database;
    QFile file(path);
    load(database, file);
    QFile grow(path);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write("more");
    grow.close();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        database.ExportToFile(buffer);
        FAIL() << "the export went on over a changed file";
    } catch (const zv::ZVError& error) {
        EXPECT_NE(error.text().indexOf(QStringLiteral("has been changed since it was read")), -1)
            << error.text().toStdString();
    }
}

TEST(ExportPiecesTest, AFailedWriteEndsTheExportWithTheDevicesReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.zdb"));
    makeCatalogue(path, 20000);
    zv::ZVDatabase database;
    QFile file(path);
    load(database, file);
    for (const qint64 capacity : {qint64(0), qint64(100'000), qint64(1'500'000)}) {
        SCOPED_TRACE(capacity);
        zvtest::FailingDevice device(capacity, false);
        try {
            database.ExportToFile(device);
            ADD_FAILURE() << "the export told no failure";
        } catch (const zv::ZVError& error) {
            EXPECT_EQ(error.text(), QStringLiteral("No space left on device"));
        }
    }
}

} // namespace
