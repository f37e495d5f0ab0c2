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

} // namespace zv::menuwriter
