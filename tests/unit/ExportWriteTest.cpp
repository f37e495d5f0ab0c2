// The export's writer: a new temporary file is written past the system's cache in aligned blocks
// and its last bytes through the cache; whatever the sizes of the writes, the file holds exactly
// the bytes written, in order, and the device's position is at their end.
#include "format/ExportWrite.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = kKiB * kKiB;

// Bytes that differ from one place to the next, so that a block written twice or out of place shows.
std::string bytesOf(std::size_t size, std::size_t seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + seed * 7 + i / 4093) % 251);
    return bytes;
}

// Whether files in folder can be written past the cache at all (tmpfs of older kernels cannot).
bool takesDirectWrites(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/probe"));
    const int descriptor = ::open(probe.constData(), O_WRONLY | O_CREAT | O_DIRECT, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    QFile::remove(folder + QStringLiteral("/probe"));
    return true;
}

struct Shape {
    const char* name;
    std::vector<std::size_t> writes;
};

TEST(ExportWriteTest, TheFileHoldsTheBytesWrittenWhateverTheirSizes) {
    const std::vector<Shape> shapes = {
        {"nothing", {}},
        {"one byte", {1}},
        {"under one aligned unit", {4095}},
        {"one aligned unit", {4096}},
        {"one unit and a byte", {4096, 1}},
        {"a block exactly", {8 * kMiB}},
        {"a block and a byte", {8 * kMiB + 1}},
        {"pieces across blocks", {300, 3 * kMiB + 17, 5 * kMiB, 4 * kMiB - 1, 0, 12 * kMiB + 4095}},
        {"a piece of three blocks after a small head", {215, 24 * kMiB + 3}},
    };
    QTemporaryDir folder;
    const bool direct = takesDirectWrites(folder.path());
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString path = folder.filePath(QStringLiteral("out.txt"));
        std::string expected;
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        {
            zv::ExportWriter writer(file);
            if (direct) {
                EXPECT_NE(::fcntl(int(file.handle()), F_GETFL) & O_DIRECT, 0);
            }
            for (std::size_t i = 0; i < shape.writes.size(); ++i) {
                const std::string bytes = bytesOf(shape.writes[i], i);
                writer.write(bytes);
                expected += bytes;
            }
            writer.finish();
        }
        EXPECT_EQ(::fcntl(int(file.handle()), F_GETFL) & O_DIRECT, 0);
        EXPECT_EQ(file.pos(), qint64(expected.size()));
        // What the caller writes after the export comes after it.
        ASSERT_EQ(file.write("tail"), 4);
        expected += "tail";
        ASSERT_TRUE(file.commit());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().toStdString() == expected);
    }
}

TEST(ExportWriteTest, OtherDevicesAreWrittenThroughTheirBuffers) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::string expected;
    zv::ExportWriter writer(buffer);
    for (const std::size_t size : {std::size_t(10), 2 * kMiB + 5, std::size_t(4096)}) {
        const std::string bytes = bytesOf(size, size);
        writer.write(bytes);
        expected += bytes;
    }
    writer.finish();
    EXPECT_TRUE(buffer.data().toStdString() == expected);
}

} // namespace
