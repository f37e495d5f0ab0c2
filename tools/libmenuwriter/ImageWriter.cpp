#include "ImageWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace zv::menuwriter {

namespace {

constexpr qsizetype kSectorSize = 2048;
constexpr qsizetype kRawSectorSize = 2352;
// Sector 0 of a disc's data lies after the two-second lead-in: 150 frames.
constexpr int kLeadInFrames = 150;
constexpr int kFramesPerSecond = 75;

char bcd(int value) {
    return char(((value / 10) << 4) | (value % 10));
}

QByteArray bigEndian(std::uint64_t value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char(value >> (8 * i));
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

QByteArray IsoImage(const ImageFiles& files, const QStringList& options) {
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("root"));
    if (!work.isValid() || !QDir().mkpath(root))
        return {};
    for (const auto& [name, bytes] : files)
        if (!writeFile(root + '/' + name, bytes))
            return {};
    const QString image = work.filePath(QStringLiteral("image.iso"));
    QProcess xorriso;
    xorriso.start(QStringLiteral("xorriso"),
                  QStringList{"-as", "mkisofs", "-quiet", "-o", image} + options + QStringList{root});
    if (!xorriso.waitForFinished(60000) || xorriso.exitStatus() != QProcess::NormalExit ||
        xorriso.exitCode() != 0)
        return {};
    QFile made(image);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

QByteArray RawSectors(const QByteArray& iso, RawMode mode) {
    static const QByteArray sync = QByteArray(1, '\0') + QByteArray(10, '\xFF') + QByteArray(1, '\0');
    QByteArray raw;
    const qsizetype sectors = (iso.size() + kSectorSize - 1) / kSectorSize;
    raw.reserve(sectors * kRawSectorSize);
    for (qsizetype i = 0; i < sectors; ++i) {
        const int frame = int(i) + kLeadInFrames;
        QByteArray sector = sync;
        sector += bcd(frame / (kFramesPerSecond * 60));
        sector += bcd(frame / kFramesPerSecond % 60);
        sector += bcd(frame % kFramesPerSecond);
        sector += char(mode == RawMode::Mode1 ? 1 : 2);
        // Form 1: the subheader twice, its submode (data, form 1) without the form 2 bit.
        if (mode == RawMode::Mode2Form1)
            sector += QByteArray::fromHex("0000080000000800");
        sector += iso.mid(i * kSectorSize, kSectorSize).leftJustified(kSectorSize, '\0');
        sector += QByteArray(kRawSectorSize - sector.size(), '\0');
        raw += sector;
    }
    return raw;
}

QByteArray CueSheet(const QString& binFileName, RawMode mode) {
    return "FILE \"" + binFileName.toUtf8() + "\" BINARY\n" + "  TRACK 01 " +
           (mode == RawMode::Mode1 ? "MODE1/2352" : "MODE2/2352") + "\n    INDEX 01 00:00:00\n";
}

QByteArray Mode2Sectors(const QByteArray& iso) {
    constexpr qsizetype kMode2SectorSize = 2336;
    QByteArray sectors;
    for (qsizetype at = 0; at < iso.size(); at += kSectorSize) {
        QByteArray sector = QByteArray::fromHex("0000080000000800");
        sector += iso.mid(at, kSectorSize).leftJustified(kSectorSize, '\0');
        sectors += sector.leftJustified(kMode2SectorSize, '\0');
    }
    return sectors;
}

QByteArray NrgChunk(const char* id, const QByteArray& data) {
    return QByteArray(id, 4) + bigEndian(std::uint64_t(data.size()), 4) + data;
}

QByteArray NrgTrackEntry(std::uint64_t length, bool wide) {
    // Start 0, the length, track mode 3 (mode 2, 2336-byte sectors), start sector 0, unused.
    constexpr std::uint64_t kMode2 = 3;
    const int offsetBytes = wide ? 8 : 4;
    return bigEndian(0, offsetBytes) + bigEndian(length, offsetBytes) + bigEndian(kMode2, 4) +
           bigEndian(0, 4) + bigEndian(0, offsetBytes);
}

QByteArray NrgImage(const QByteArray& trackData, const QByteArray& chunks, bool wide) {
    const std::uint64_t footer = std::uint64_t(trackData.size());
    const QByteArray tail = wide ? QByteArray("NER5") + bigEndian(footer, 8)
                                 : bigEndian(0, 4) + QByteArray("NERO") + bigEndian(footer, 4);
    return trackData + chunks + tail;
}

} // namespace zv::menuwriter
