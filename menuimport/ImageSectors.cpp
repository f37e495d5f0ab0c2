#include "ImageSectors.h"

#include "CueSheet.h"
#include "NrgFooter.h"

#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace zv {

namespace {

ReaderError imageError(const QString& text) {
    return ReaderError(text, QCoreApplication::translate("MenuReader", "File Error"));
}

ReaderError cannotOpen(const QString& path) {
    return imageError(QCoreApplication::translate("MenuReader", "Unable to open the CD image %1")
                          .arg(codepage::escapeControls(path)));
}

std::unique_ptr<ImageSectors> nrgSectors(std::unique_ptr<ReadableFile> file, const QString& path) {
    const NrgLayout nrg = ReadNrgFooter(*file);
    if (nrg.footer != NrgFooter::Sound)
        throw cannotOpen(path);
    if (!nrg.dataTrack)
        throw imageError(QCoreApplication::translate("MenuReader", "No data track found in the NRG image %1")
                             .arg(codepage::escapeControls(path)));
    return std::make_unique<ImageSectors>(std::move(file), *nrg.dataTrack);
}

std::unique_ptr<ImageSectors> cueSectors(const ReadableFile& sheetFile, const QString& path) {
    if (sheetFile.size() > kCueSheetLimit)
        throw imageError(
            QCoreApplication::translate("MenuReader", "The cue sheet %1 is too large (more than %2 KiB)")
                .arg(codepage::escapeControls(path))
                .arg(kCueSheetLimit / 1024));
    std::vector<std::uint8_t> sheet(std::size_t(sheetFile.size()));
    if (!sheetFile.readAt(0, sheet.data(), sheet.size())) {
        if (sheetFile.readError() == 0)
            throw cannotOpen(path);
        throw imageError(QCoreApplication::translate("MenuReader", "Unable to read the cue sheet %1: %2")
                             .arg(codepage::escapeControls(path), systemReason(sheetFile.readError())));
    }
    const CueDataTrack track = ParseCueSheet(ByteView(sheet.data(), sheet.size()), path);
    // The sheet's FILE, inside the sheet's folder; never a file beside it by another name.
    const QString trackPath = QFileInfo(path).dir().filePath(QFile::decodeName(track.fileName.c_str()));
    RegularFile::Opened opened = RegularFile::Open(trackPath);
    if (opened.refusal == RegularFile::Refusal::NotRegular)
        throw imageError(
            QCoreApplication::translate("MenuReader", "%1, named by the cue sheet %2, is not a regular file")
                .arg(codepage::escapeControls(trackPath), codepage::escapeControls(path)));
    if (!opened.file)
        throw imageError(
            QCoreApplication::translate("MenuReader", "Unable to open %1, named by the cue sheet %2")
                .arg(codepage::escapeControls(trackPath), codepage::escapeControls(path)));
    return std::make_unique<ImageSectors>(std::move(opened.file), track.layout);
}

std::unique_ptr<ImageSectors> sectorsOf(std::unique_ptr<ReadableFile> file, std::uint64_t frameSize,
                                        std::uint64_t dataOffset) {
    return std::make_unique<ImageSectors>(std::move(file), TrackLayout{0, frameSize, dataOffset});
}

} // namespace

ImageSectors::ImageSectors(std::unique_ptr<ReadableFile> file, const TrackLayout& layout)
    : file(std::move(file)), layout(layout) {
    // Only sectors whose 2048 data bytes lie wholly inside the track and the file.
    const std::uint64_t end = std::min(layout.end, this->file->size());
    if (layout.start <= end && layout.dataOffset + kSectorSize <= end - layout.start && layout.frameSize > 0)
        sectors = (end - layout.start - layout.dataOffset - kSectorSize) / layout.frameSize + 1;
}

bool ImageSectors::read(std::uint64_t lsn, std::uint64_t count, std::uint8_t* out) const {
    lastError = 0;
    if (lsn > sectors || count > sectors - lsn)
        return false;
    // Whole 2048-byte sectors lie back to back: one read.
    if (layout.frameSize == kSectorSize) {
        const bool read = file->readAt(layout.start + lsn * kSectorSize, out, count * kSectorSize);
        lastError = read ? 0 : file->readError();
        return read;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = layout.start + (lsn + i) * layout.frameSize + layout.dataOffset;
        if (!file->readAt(at, out + i * kSectorSize, kSectorSize)) {
            lastError = file->readError();
            return false;
        }
    }
    return true;
}

std::unique_ptr<ImageSectors> OpenImageSectors(std::unique_ptr<ReadableFile> file, ImageKind kind,
                                               const QString& path) {
    switch (kind) {
    case ImageKind::Iso:
    case ImageKind::Drive:
        // A drive shows its data track as a block device of 2048-byte sectors.
        return sectorsOf(std::move(file), kSectorSize, 0);
    case ImageKind::RawMode1:
        return sectorsOf(std::move(file), kRawSectorSize, kRawMode1DataOffset);
    case ImageKind::RawMode2:
        return sectorsOf(std::move(file), kRawSectorSize, kRawMode2DataOffset);
    case ImageKind::CueSheet:
        return cueSectors(*file, path);
    case ImageKind::Nrg:
        return nrgSectors(std::move(file), path);
    case ImageKind::None:
    case ImageKind::Unreadable:
        break;
    }
    throw cannotOpen(path);
}

} // namespace zv
