#include "CdImage.h"

#include "ImageSectors.h"
#include "MenuExe.h"
#include "NrgFooter.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace zv {

namespace {

constexpr std::uint32_t kVolumeDescriptorSector = 16;
constexpr std::uint64_t kIsoStandardIdOffset = kVolumeDescriptorSector * kSectorSize + 1;
// Sector 16 of raw sectors: its mode 1 data after 16 header bytes, mode 2 form 1 after 24.
constexpr std::uint64_t kRawDescriptor = kVolumeDescriptorSector * kRawSectorSize;
constexpr std::uint64_t kRawStandardIdOffsets[] = {kRawDescriptor + 16 + 1, kRawDescriptor + 24 + 1};
constexpr std::uint64_t kHeadSize = kVolumeDescriptorSector * kRawSectorSize + 24 + 8;
constexpr char kStandardId[] = "CD001";
constexpr std::uint8_t kRawSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// Primary volume descriptor fields and directory record fields (ISO 9660, little-endian halves).
constexpr std::uint8_t kPrimaryVolumeDescriptor = 1;
constexpr std::uint64_t kLogicalBlockSizeOffset = 128;
constexpr std::uint64_t kRootRecordOffset = 156;
constexpr std::uint64_t kRecordExtentOffset = 2;
constexpr std::uint64_t kRecordSizeOffset = 10;
constexpr std::uint64_t kRecordFlagsOffset = 25;
constexpr std::uint64_t kRecordNameLengthOffset = 32;
constexpr std::uint64_t kRecordNameOffset = 33;
constexpr std::uint8_t kFlagAssociated = 0x04;
constexpr std::uint8_t kFlagDirectory = 0x02;
constexpr std::uint8_t kFlagMultiExtent = 0x80;

const QString kMenuName = QStringLiteral("MENU95.EXE");
const QString kExeSuffix = QStringLiteral(".EXE");

bool holdsAt(const QByteArray& head, std::uint64_t offset, const void* bytes, std::size_t count) {
    return std::uint64_t(head.size()) >= offset + count &&
           std::memcmp(head.constData() + offset, bytes, count) == 0;
}

ImageKind kindOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISBLK(status.st_mode))
        return ImageKind::Drive;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return ImageKind::None;
    const QByteArray head = file.read(qint64(kHeadSize));
    if (head.startsWith("MZ"))
        return ImageKind::None;
    if (holdsAt(head, kIsoStandardIdOffset, kStandardId, 5))
        return ImageKind::Iso;
    if (holdsAt(head, 0, kRawSync, sizeof kRawSync))
        for (const std::uint64_t offset : kRawStandardIdOffsets)
            if (holdsAt(head, offset, kStandardId, 5))
                return ImageKind::RawSectors;
    // libcdio's cue driver takes a sheet by its name.
    if (QFileInfo(path).suffix().compare(QStringLiteral("cue"), Qt::CaseInsensitive) == 0)
        return ImageKind::CueSheet;
    // After the volume descriptor: an NRG whose 2048-byte sectors begin at its first byte reads
    // best as the ISO 9660 image it holds.
    switch (ReadNrgFooter(path)) {
    case NrgFooter::Sound:
        return ImageKind::Nrg;
    case NrgFooter::Damaged:
        return ImageKind::Unreadable;
    case NrgFooter::None:
        break;
    }
    return ImageKind::None;
}

// A file of the root directory, where its single extent lies.
struct RootFile {
    QString name;
    std::uint32_t lsn = 0;
    std::uint32_t size = 0;
};

// "MENU95.EXE;1" -> "MENU95.EXE"; a name without an extension keeps no dot ("README.;1").
QString isoName(std::span<const std::uint8_t> bytes) {
    QString name = QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const qsizetype version = name.indexOf(u';');
    if (version >= 0)
        name.truncate(version);
    if (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

// The records of one directory. Every record lies inside the bytes; each step moves on by at
// least a record's fixed part or to the next sector, so any bytes end the walk.
std::vector<RootFile> filesOf(ByteView directory) {
    std::vector<RootFile> files;
    std::uint64_t at = 0;
    while (at < directory.size()) {
        const std::uint8_t length = *directory.u8(at);
        if (length == 0) {
            // Records do not cross a sector; the rest of this one is padding.
            at = (at / kSectorSize + 1) * kSectorSize;
            continue;
        }
        if (length <= kRecordNameOffset || !directory.contains(at, length))
            break;
        const std::uint8_t flags = *directory.u8(at + kRecordFlagsOffset);
        const std::uint8_t nameLength = *directory.u8(at + kRecordNameLengthOffset);
        const auto name = directory.bytes(at + kRecordNameOffset, nameLength);
        const bool isFile = (flags & (kFlagDirectory | kFlagAssociated | kFlagMultiExtent)) == 0;
        // Names 0 and 1 are the directory itself and its parent.
        if (isFile && name && kRecordNameOffset + nameLength <= length && nameLength > 0 && (*name)[0] > 1)
            files.push_back(RootFile{isoName(*name), *directory.u32(at + kRecordExtentOffset),
                                     *directory.u32(at + kRecordSizeOffset)});
        at += length;
    }
    return files;
}

std::optional<std::vector<std::uint8_t>> readExtent(const ImageSectors& sectors, std::uint32_t lsn,
                                                    std::uint64_t size) {
    const std::uint64_t count = (size + kSectorSize - 1) / kSectorSize;
    // An extent the image cannot hold costs no memory.
    if (std::uint64_t(lsn) + count > sectors.sectorCount())
        return std::nullopt;
    std::vector<std::uint8_t> bytes(std::size_t(count * kSectorSize));
    if (count > 0 && !sectors.read(lsn, std::uint32_t(count), bytes.data()))
        return std::nullopt;
    bytes.resize(std::size_t(size));
    return bytes;
}

std::optional<std::vector<RootFile>> rootFiles(const ImageSectors& sectors) {
    const auto descriptor = readExtent(sectors, kVolumeDescriptorSector, kSectorSize);
    if (!descriptor)
        return std::nullopt;
    const ByteView volume(descriptor->data(), descriptor->size());
    if ((*descriptor)[0] != kPrimaryVolumeDescriptor ||
        std::memcmp(descriptor->data() + 1, kStandardId, 5) != 0 ||
        volume.u16(kLogicalBlockSizeOffset) != kSectorSize)
        return std::nullopt;
    const std::uint32_t extent = *volume.u32(kRootRecordOffset + kRecordExtentOffset);
    const std::uint32_t size = *volume.u32(kRootRecordOffset + kRecordSizeOffset);
    if (size == 0 || size > kRootDirectoryLimit)
        return std::nullopt;
    const auto directory = readExtent(sectors, extent, size);
    if (!directory)
        return std::nullopt;
    return filesOf(ByteView(directory->data(), directory->size()));
}

bool holdsTitleData(const std::vector<std::uint8_t>& bytes) {
    MenuReader probe(ByteView(bytes.data(), bytes.size()), {});
    bool held = false;
    probe.VisitMenuEntries([&](const MenuEntry&) { held = true; });
    return held;
}

ReaderMessage imageFailure(const QString& text) {
    return {text, QStringLiteral("File Error")};
}

// The root's executables other than menu95.exe that hold title data, in name order. Each is read
// once to look; extents already read and those over the limits are passed over.
std::vector<RootFile> menusAmong(const ImageSectors& sectors, std::vector<RootFile> files) {
    std::stable_sort(files.begin(), files.end(), [](const RootFile& a, const RootFile& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    std::vector<RootFile> menus;
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    std::uint64_t budget = kImageReadLimit;
    for (const RootFile& file : files) {
        if (!file.name.endsWith(kExeSuffix, Qt::CaseInsensitive) || file.size > kMenuFileLimit ||
            file.size > budget || !seen.insert({file.lsn, file.size}).second)
            continue;
        budget -= file.size;
        const auto bytes = readExtent(sectors, file.lsn, file.size);
        if (bytes && holdsTitleData(*bytes))
            menus.push_back(file);
    }
    return menus;
}

} // namespace

bool IsCdImage(const QString& path) {
    return kindOf(path) != ImageKind::None;
}

bool VisitImageMenus(const QString& path, const SourceMenuFunction& menu, ReaderMessage& failure) {
    const auto sectors = ImageSectors::Open(path, kindOf(path));
    if (!sectors) {
        failure = imageFailure(QStringLiteral("Unable to open the CD image %1").arg(path));
        return false;
    }
    const auto files = rootFiles(*sectors);
    if (!files) {
        failure =
            imageFailure(QStringLiteral("Unable to read the root directory of the CD image %1").arg(path));
        return false;
    }
    const auto named = std::find_if(files->begin(), files->end(), [](const RootFile& file) {
        return file.name.compare(kMenuName, Qt::CaseInsensitive) == 0;
    });
    const std::vector<RootFile> menus =
        named != files->end() ? std::vector<RootFile>{*named} : menusAmong(*sectors, *files);
    if (menus.empty()) {
        failure = imageFailure(QStringLiteral("No menu executable found in %1").arg(path));
        return false;
    }
    if (menus.size() == 1 && menus[0].size > kMenuFileLimit) {
        failure = imageFailure(QStringLiteral("%1 in the CD image %2 is too large (more than %3 MiB)")
                                   .arg(menus[0].name, path)
                                   .arg(kMenuFileLimitMiB));
        return false;
    }
    bool visited = false;
    for (const RootFile& found : menus) {
        const auto bytes = readExtent(*sectors, found.lsn, found.size);
        if (!bytes) {
            if (visited)
                continue;
            failure =
                imageFailure(QStringLiteral("Unable to read %1 from the CD image %2").arg(found.name, path));
            return false;
        }
        visited = true;
        menu(SourceMenu{found.name, menus.size() > 1, ByteView(bytes->data(), bytes->size())});
    }
    return true;
}

} // namespace zv
