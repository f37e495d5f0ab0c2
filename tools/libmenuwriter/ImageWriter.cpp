/*
 * Makes disc images in memory for a menu: ISO 9660 file systems, either through the xorriso
 * program or laid out by hand, and the raw sector, cue sheet and NRG forms that wrap them. An ISO
 * image is the usual starting point; RawSectors() or Mode2Sectors() then cuts it into 2048-byte
 * pieces and puts each in a larger sector. The NRG helpers return pieces that the caller joins
 * into chunks and passes to NrgImage(). Number fields go through the byte order helpers, which
 * keep only the low bytes asked for.
 */
#include "ImageWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zv::menuwriter {

namespace {

constexpr qsizetype kSectorSize = 2048;
constexpr qsizetype kRawSectorSize = 2352;
// Sector 0 of a disc's data lies after the two-second lead-in: 150 frames.
constexpr int kLeadInFrames = 150;
constexpr int kFramesPerSecond = 75;

// One decimal digit to each half byte: 16 becomes 0x16. Holds for 0 to 99.
char bcd(int value) {
    return char(((value / 10) << 4) | (value % 10));
}

QByteArray bigEndian(std::uint64_t value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char(value >> (8 * i));
    return out;
}

// A short write counts as failure too.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Returns an empty array on any failure. The temporary directory goes away on return, so the image
// is read into memory first.
QByteArray IsoImage(const ImageFiles& files, const QStringList& options) {
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("root"));
    if (!work.isValid() || !QDir().mkpath(root))
        return {};
    for (const auto& [name, bytes] : files)
        if (!writeFile(root + u'/' + name, bytes))
            return {};
    const QString image = work.filePath(QStringLiteral("image.iso"));
    QProcess xorriso;
    xorriso.start(QStringLiteral("xorriso"),
                  QStringList{u"-as"_s, u"mkisofs"_s, u"-quiet"_s, u"-o"_s, image} + options +
                      QStringList{root});
    // Also false when xorriso could not be started. After 60 seconds the wait gives up, and the
    // QProcess destructor kills the process before the directory is removed, as it was declared
    // later.
    if (!xorriso.waitForFinished(60000) || xorriso.exitStatus() != QProcess::NormalExit ||
        xorriso.exitCode() != 0)
        return {};
    QFile made(image);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

QByteArray RawSectors(const QByteArray& iso, RawMode mode) {
    static const QByteArray sync = QByteArray(1, '\0') + QByteArray(10, '\xFF') + QByteArray(1, '\0');
    QByteArray raw;
    // Rounds up: 5000 bytes need 3 sectors, the last one filled with zeros.
    const qsizetype sectors = (iso.size() + kSectorSize - 1) / kSectorSize;
    raw.reserve(sectors * kRawSectorSize);
    for (qsizetype i = 0; i < sectors; ++i) {
        // The header holds minute, second and frame: sector 0 is frame 150, or 00:02:00, and
        // sector 4350 is frame 4500, or 01:00:00.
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
        // Zeros fill the place of the check codes: 288 bytes in mode 1, 280 in mode 2 because of
        // the subheader.
        sector += QByteArray(kRawSectorSize - sector.size(), '\0');
        raw += sector;
    }
    return raw;
}

QByteArray CueSheet(const QString& binFileName, RawMode mode) {
    return "FILE \"" + binFileName.toUtf8() + "\" BINARY\n" + "  TRACK 01 " +
           (mode == RawMode::Mode1 ? "MODE1/2352" : "MODE2/2352") + "\n    INDEX 01 00:00:00\n";
}

// Track 2 starts at 01:02:00 and track 61 at 02:01:00. With fewer than 2 tracks the sheet is the
// plain one.
QByteArray CueSheetOfTracks(const QString& binFileName, RawMode mode, int tracks) {
    QByteArray sheet = CueSheet(binFileName, mode);
    // The sound tracks begin a minute in, a second apart.
    for (int track = 2; track <= tracks; ++track)
        sheet += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:00\n")
                     .arg(track, 2, 10, QLatin1Char('0'))
                     .arg(1 + track / 60, 2, 10, QLatin1Char('0'))
                     .arg(track % 60, 2, 10, QLatin1Char('0'))
                     .toUtf8();
    return sheet;
}

namespace {

QByteArray littleEndian(std::uint64_t value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
    return out;
}

// ISO 9660 writes numbers in both orders, little-endian first.
QByteArray bothEndian(std::uint64_t value, int bytes) {
    return littleEndian(value, bytes) + bigEndian(value, bytes);
}

// The fixed part is 33 bytes, the name follows, and a zero makes the length even. The length byte
// is written last because it counts that zero, and it limits the name to 221 bytes.
QByteArray directoryRecord(const QByteArray& name, std::uint32_t lsn, std::uint32_t size, bool directory) {
    QByteArray record = QByteArray(2, '\0') + bothEndian(lsn, 4) + bothEndian(size, 4) + QByteArray(7, '\0') +
                        char(directory ? 2 : 0) + char(0) + char(0) + bothEndian(1, 2) + char(name.size()) +
                        name;
    if (record.size() % 2 != 0)
        record += '\0';
    record[0] = char(record.size());
    return record;
}

} // namespace

// Every name points at the same copy of the menu but records a different size, menu.size() + i, so
// one stored file looks like many different ones.
QByteArray AmplifyingIso(const QByteArray& menu, int names) {
    constexpr std::uint32_t kRootSector = 18;
    QByteArray root = directoryRecord(QByteArray(1, '\0'), kRootSector, 0, true) +
                      directoryRecord(QByteArray(1, '\1'), kRootSector, 0, true);
    QList<QByteArray> records;
    for (int i = 0; i < names; ++i)
        records << QStringLiteral("M%1.EXE;1").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
    // Records do not cross a sector: the place of each is known once the root's size is.
    QByteArray files;
    const auto place = [&](std::uint32_t menuSector) {
        files.clear();
        QByteArray sector;
        for (int i = 0; i < names; ++i) {
            const QByteArray record =
                directoryRecord(records[i], menuSector, std::uint32_t(menu.size() + i), false);
            if (sector.size() + record.size() > kSectorSize) {
                files += sector.leftJustified(kSectorSize, '\0');
                sector.clear();
            }
            sector += record;
        }
        files += sector;
    };
    // A first pass only to learn the length: a record is as long for sector 0 as for the real one,
    // which depends on the directory's size.
    place(0);
    // Leaves at least one spare sector: 10 names take 68 + 440 = 508 bytes, giving 2 sectors, so
    // the menu starts at sector 20.
    const qsizetype rootSize = ((root.size() + files.size()) / kSectorSize + 2) * kSectorSize;
    const auto menuSector = std::uint32_t(kRootSector + rootSize / kSectorSize);
    place(menuSector);
    root = directoryRecord(QByteArray(1, '\0'), kRootSector, std::uint32_t(rootSize), true) +
           directoryRecord(QByteArray(1, '\1'), kRootSector, std::uint32_t(rootSize), true);
    const QByteArray directory = (root + files).leftJustified(rootSize, '\0');

    // The padding steps bring each field to its fixed ISO 9660 offset: volume size at 80, block
    // size at 128, root directory record at 156.
    QByteArray descriptor = char(1) + QByteArray("CD001") + char(1);
    descriptor = descriptor.leftJustified(80, '\0');
    const qsizetype sectors = menuSector + (menu.size() + names + kSectorSize) / kSectorSize;
    descriptor += bothEndian(std::uint64_t(sectors), 4);
    descriptor = descriptor.leftJustified(120, '\0');
    descriptor += bothEndian(1, 2) + bothEndian(1, 2) + bothEndian(kSectorSize, 2);
    descriptor = descriptor.leftJustified(156, '\0');
    descriptor += directoryRecord(QByteArray(1, '\0'), kRootSector, std::uint32_t(rootSize), true);
    descriptor = descriptor.leftJustified(kSectorSize, '\0');
    const QByteArray terminator = (char(-1) + QByteArray("CD001") + char(1)).leftJustified(kSectorSize, '\0');

    // Sixteen blank sectors, then the descriptor at 16 and the terminator at 17, which is why
    // kRootSector is 18.
    QByteArray image(16 * kSectorSize, '\0');
    image += descriptor + terminator + directory + menu;
    // Room for the largest recorded size.
    return image.leftJustified(sectors * kSectorSize, '\0');
}

// A raw mode 2 sector without its 16 bytes of sync and header: subheader, 2048 bytes of data, then
// 280 zeros.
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

// id must have at least four characters. The length counts the data alone, not the 8 bytes before
// it.
QByteArray NrgChunk(const char* id, const QByteArray& data) {
    return QByteArray(id, 4) + bigEndian(std::uint64_t(data.size()), 4) + data;
}

QByteArray NrgTrackEntry(std::uint64_t length, bool wide, std::uint32_t mode, std::uint64_t start) {
    // The start, the length, the track mode, the start sector (0), unused.
    const int offsetBytes = wide ? 8 : 4;
    return bigEndian(start, offsetBytes) + bigEndian(length, offsetBytes) + bigEndian(mode, 4) +
           bigEndian(0, 4) + bigEndian(0, offsetBytes);
}

// Comes to 52 bytes, or 64 when wide. Index 0 equals index 1, so the track has no gap before it.
QByteArray NrgDaoTable(std::uint16_t sectorSize, std::uint8_t mode, std::uint64_t index1, std::uint64_t end,
                       bool wide) {
    const int offsetBytes = wide ? 8 : 4;
    // Header: its own length, a catalogue number, the disc type, first and last track.
    const QByteArray header = bigEndian(0, 4) + QByteArray(14, '\0') + bigEndian(0, 2) + char(1) + char(1);
    // Entry: ISRC, sector size, mode and three unused bytes, index 0, index 1, end.
    const QByteArray entry = QByteArray(12, '\0') + bigEndian(sectorSize, 2) + char(mode) +
                             QByteArray(3, '\0') + bigEndian(index1, offsetBytes) +
                             bigEndian(index1, offsetBytes) + bigEndian(end, offsetBytes);
    return header + entry;
}

// The footer gives the offset of the first chunk, which is the length of the track data. Both
// tails are 12 bytes, with "NER5" 12 bytes before the end or "NERO" 8 bytes before it.
QByteArray NrgImage(const QByteArray& trackData, const QByteArray& chunks, bool wide) {
    const std::uint64_t footer = std::uint64_t(trackData.size());
    const QByteArray tail = wide ? QByteArray("NER5") + bigEndian(footer, 8)
                                 : bigEndian(0, 4) + QByteArray("NERO") + bigEndian(footer, 4);
    return trackData + chunks + tail;
}

} // namespace zv::menuwriter
