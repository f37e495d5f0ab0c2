#include "CdImage.h"

#include "ImageSectors.h"
#include "MenuExe.h"
#include "NrgFooter.h"
#include "PassedOver.h"
#include "ReadRanges.h"

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/Utf8Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

namespace {

constexpr std::uint32_t kVolumeDescriptorSector = 16;
constexpr std::uint64_t kIsoStandardIdOffset = kVolumeDescriptorSector * kSectorSize + 1;
// Sector 16 of raw sectors: its mode 1 data after 16 header bytes, mode 2 form 1 after 24.
constexpr std::uint64_t kRawDescriptor = kVolumeDescriptorSector * kRawSectorSize;
constexpr std::uint64_t kHeadSize = kRawDescriptor + kRawMode2DataOffset + 8;
constexpr std::string_view kStandardId = "CD001";
constexpr std::string_view kRawSync("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12);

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

ReaderError imageFailure(const QString& text) {
    return ReaderError(text, QCoreApplication::translate("MenuReader", "File Error"));
}

// ": Input/output error" after a read that the system refused; nothing after one that asked for
// bytes the image does not hold.
QString reasonOf(int error) {
    return error == 0 ? QString() : QStringLiteral(": ") + systemReason(error);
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

// A record of a plain file (no directory, associated file or multi-extent part), with its name.
std::optional<RootFile> fileOf(ByteView record) {
    const auto flags = record.u8(kRecordFlagsOffset);
    const auto nameLength = record.u8(kRecordNameLengthOffset);
    const auto name = nameLength ? record.bytes(kRecordNameOffset, *nameLength) : std::nullopt;
    const auto extent = record.u32le(kRecordExtentOffset);
    const auto size = record.u32le(kRecordSizeOffset);
    if (!flags || !name || !extent || !size ||
        (*flags & (kFlagDirectory | kFlagAssociated | kFlagMultiExtent)))
        return std::nullopt;
    // Names 0 and 1 are the directory itself and its parent.
    if (name->empty() || (*name)[0] <= 1)
        return std::nullopt;
    return RootFile{isoName(*name), *extent, *size};
}

// The records of one directory. Every record lies inside the bytes; each step moves on by at
// least a record's fixed part or to the next sector, so any bytes end the walk.
std::vector<RootFile> filesOf(ByteView directory) {
    std::vector<RootFile> files;
    std::uint64_t at = 0;
    while (const auto length = directory.u8(at)) {
        if (*length == 0) {
            // Records do not cross a sector; the rest of this one is padding.
            at = (at / kSectorSize + 1) * kSectorSize;
            continue;
        }
        const auto record = *length > kRecordNameOffset ? directory.sub(at, *length) : std::nullopt;
        if (!record)
            break;
        if (auto file = fileOf(*record))
            files.push_back(std::move(*file));
        at += *length;
    }
    return files;
}

// Whether the image holds every sector of the extent, before any memory is taken for it.
bool insideImage(const ImageSectors& sectors, std::uint64_t lsn, std::uint64_t size) {
    const std::uint64_t count = (size + kSectorSize - 1) / kSectorSize;
    return lsn <= sectors.sectorCount() && count <= sectors.sectorCount() - lsn;
}

// An extent's bytes, or why not: error is the system's error number, 0 when the extent does
// not lie inside the image.
struct ExtentRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    int error = 0;
};

ExtentRead readExtent(const ImageSectors& sectors, std::uint64_t lsn, std::uint64_t size) {
    if (!insideImage(sectors, lsn, size))
        return {};
    const std::uint64_t count = (size + kSectorSize - 1) / kSectorSize;
    std::vector<std::uint8_t> bytes(std::size_t(count * kSectorSize));
    if (count > 0 && !sectors.read(lsn, count, bytes.data()))
        return {std::nullopt, sectors.readError()};
    bytes.resize(std::size_t(size));
    return {std::move(bytes), 0};
}

std::vector<RootFile> rootFiles(const ImageSectors& sectors, const QString& shownPath) {
    const QString failure =
        QCoreApplication::translate("MenuReader", "Unable to read the root directory of the CD image %1")
            .arg(shownPath);
    const ExtentRead descriptor = readExtent(sectors, kVolumeDescriptorSector, kSectorSize);
    if (!descriptor.bytes)
        throw imageFailure(failure + reasonOf(descriptor.error));
    const ByteView volume(descriptor.bytes->data(), descriptor.bytes->size());
    const auto extent = volume.u32le(kRootRecordOffset + kRecordExtentOffset);
    const auto size = volume.u32le(kRootRecordOffset + kRecordSizeOffset);
    if (volume.u8(0) != kPrimaryVolumeDescriptor || !volume.holds(1, kStandardId) ||
        volume.u16le(kLogicalBlockSizeOffset) != kSectorSize || !extent || !size || *size == 0 ||
        *size > kRootDirectoryLimit)
        throw imageFailure(failure);
    const ExtentRead directory = readExtent(sectors, *extent, *size);
    if (!directory.bytes)
        throw imageFailure(failure + reasonOf(directory.error));
    return filesOf(ByteView(directory.bytes->data(), directory.bytes->size()));
}

void tell(const MessageFunction& showMessage, const QString& text) {
    if (showMessage)
        showMessage(text, QCoreApplication::translate("MenuReader", "File Error"));
}

// The root's executables other than menu95.exe that hold title data, in name order. Each is read
// once to look. An extent that overlaps one read before is passed over, as an entry sharing an
// earlier entry's payload is: a small image must not hand one menu to thousands of names.
std::vector<RootFile> menusAmong(const ImageSectors& sectors, std::vector<RootFile> files,
                                 const QString& shownPath, const MessageFunction& showMessage) {
    std::stable_sort(files.begin(), files.end(), [](const RootFile& a, const RootFile& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    std::vector<RootFile> menus;
    ReadRanges read;
    std::uint64_t budget = kImageReadLimit;
    PassedOver pastTheEnd;
    PassedOver unreadable;
    for (const RootFile& file : files) {
        if (!file.name.endsWith(kExeSuffix, Qt::CaseInsensitive) || file.size > kMenuFileLimit ||
            file.size > budget)
            continue;
        // Claimed bytes the image does not hold are no read: they must not shadow a menu after them.
        if (!insideImage(sectors, file.lsn, file.size)) {
            pastTheEnd.add(file.name);
            continue;
        }
        if (read.readBefore(std::uint64_t(file.lsn) * kSectorSize, file.size))
            continue;
        budget -= file.size;
        const ExtentRead bytes = readExtent(sectors, file.lsn, file.size);
        if (!bytes.bytes)
            unreadable.add(file.name, bytes.error);
        else if (HoldsTitleData(ByteView(bytes.bytes->data(), bytes.bytes->size())))
            menus.push_back(file);
    }
    if (pastTheEnd.any())
        tell(showMessage, pastTheEnd.pastTheEnd(shownPath));
    if (unreadable.any())
        tell(showMessage, unreadable.unreadable(shownPath, reasonOf(unreadable.error())));
    return menus;
}

} // namespace

ImageKind ImageKindOf(const RegularFile& file, const QString& path) {
    if (file.isBlockDevice())
        return ImageKind::Drive;
    std::vector<std::uint8_t> headBytes(std::size_t(std::min(kHeadSize, file.size())));
    if (!file.readAt(0, headBytes.data(), headBytes.size())) {
        if (file.readError() != 0)
            throw imageFailure(QCoreApplication::translate("MenuReader", "Unable to read file") +
                               reasonOf(file.readError()));
        return ImageKind::None;
    }
    const ByteView head(headBytes.data(), headBytes.size());
    if (head.holds(0, "MZ"))
        return ImageKind::None;
    if (head.holds(kIsoStandardIdOffset, kStandardId))
        return ImageKind::Iso;
    if (head.holds(0, kRawSync)) {
        if (head.holds(kRawDescriptor + kRawMode1DataOffset + 1, kStandardId))
            return ImageKind::RawMode1;
        if (head.holds(kRawDescriptor + kRawMode2DataOffset + 1, kStandardId))
            return ImageKind::RawMode2;
    }
    // A sheet is text, told by its name.
    if (QFileInfo(path).suffix().compare(QStringLiteral("cue"), Qt::CaseInsensitive) == 0)
        return ImageKind::CueSheet;
    // After the volume descriptor: an NRG whose 2048-byte sectors begin at its first byte reads
    // best as the ISO 9660 image it holds.
    switch (ReadNrgFooter(file).footer) {
    case NrgFooter::Sound:
        return ImageKind::Nrg;
    case NrgFooter::Damaged:
        return ImageKind::Unreadable;
    case NrgFooter::None:
        break;
    }
    return ImageKind::None;
}

bool IsCdImage(const QString& path) {
    // Nothing is waited on: a FIFO, a character device or a folder is no image (and, as a menu,
    // is refused by the menu reader).
    const RegularFile::Opened opened = RegularFile::Open(path, RegularFile::Accept::RegularOrBlockDevice);
    try {
        return opened.file && ImageKindOf(*opened.file, path) != ImageKind::None;
    } catch (const ReaderError&) {
        return false;
    }
}

void VisitImageMenus(std::unique_ptr<ReadableFile> file, ImageKind kind, const QString& path,
                     const SourceMenuFunction& menu, const MessageFunction& showMessage) {
    const QString shownPath = codepage::escapeControls(path);
    const auto sectors = OpenImageSectors(std::move(file), kind, path);
    const std::vector<RootFile> files = rootFiles(*sectors, shownPath);
    const auto named = std::find_if(files.begin(), files.end(), [](const RootFile& found) {
        return found.name.compare(kMenuName, Qt::CaseInsensitive) == 0;
    });
    const std::vector<RootFile> menus = named != files.end()
                                            ? std::vector<RootFile>{*named}
                                            : menusAmong(*sectors, files, shownPath, showMessage);
    if (menus.empty())
        throw imageFailure(
            QCoreApplication::translate("MenuReader", "No menu executable found in %1").arg(shownPath));
    if (menus.size() == 1 && menus[0].size > kMenuFileLimit)
        throw imageFailure(
            QCoreApplication::translate("MenuReader", "%1 in the CD image %2 is too large (more than %3 MiB)")
                .arg(codepage::escapeControls(menus[0].name), shownPath)
                .arg(kMenuFileLimitMiB));
    bool visited = false;
    for (const RootFile& found : menus) {
        const ExtentRead bytes = readExtent(*sectors, found.lsn, found.size);
        if (!bytes.bytes) {
            const QString failure =
                QCoreApplication::translate("MenuReader", "Unable to read %1 from the CD image %2%3")
                    .arg(codepage::escapeControls(found.name), shownPath, reasonOf(bytes.error));
            // One of several that read before and not now: the others are still read.
            if (menus.size() == 1 || (&found == &menus.back() && !visited))
                throw imageFailure(failure);
            tell(showMessage, failure);
            continue;
        }
        visited = true;
        menu(SourceMenu{found.name, menus.size() > 1, ByteView(bytes.bytes->data(), bytes.bytes->size())});
    }
}

} // namespace zv
