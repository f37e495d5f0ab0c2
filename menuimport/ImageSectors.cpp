#include "ImageSectors.h"

#include <QFileInfo>
#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <limits>

namespace zv {

namespace {

// How far libiso9660 looks for the volume descriptor in raw sectors (a frame and its header).
constexpr std::uint16_t kRawSectorFuzz = 20;

// A damaged image would fill standard error with libcdio's warnings; the reader says what matters.
void ignoreLibcdioLog(cdio_log_level_t, const char*) {}

void silenceLibcdio() {
    static const bool silenced = [] {
        cdio_log_set_handler(ignoreLibcdioLog);
        return true;
    }();
    (void)silenced;
}

bool fitsLsn(std::uint32_t lsn, std::uint32_t count) {
    const std::uint64_t end = std::uint64_t(lsn) + count;
    return count > 0 && end <= std::uint64_t(std::numeric_limits<lsn_t>::max());
}

// An ISO 9660 file, or raw sectors without their sheet.
class IsoFileSectors : public ImageSectors {
public:
    IsoFileSectors(iso9660_t* iso, bool rawFrames, std::uint64_t fileSize)
        : iso(iso), rawFrames(rawFrames), sectors(fileSize / (rawFrames ? kRawSectorSize : kSectorSize)) {}
    ~IsoFileSectors() override { iso9660_close(iso); }

    bool read(std::uint32_t lsn, std::uint32_t count, std::uint8_t* out) const override {
        if (!fitsLsn(lsn, count))
            return false;
        if (!rawFrames)
            return readRun(lsn, count, out);
        // libiso9660 reads a run of raw frames as if they were 2048 bytes apart: one at a time.
        for (std::uint32_t i = 0; i < count; ++i)
            if (!readRun(lsn + i, 1, out + std::uint64_t(i) * kSectorSize))
                return false;
        return true;
    }

    std::uint64_t sectorCount() const override { return sectors; }

private:
    bool readRun(std::uint32_t lsn, std::uint32_t count, std::uint8_t* out) const {
        const long got = iso9660_iso_seek_read(iso, out, lsn_t(lsn), long(count));
        return got == long(std::uint64_t(count) * kSectorSize);
    }

    iso9660_t* iso;
    bool rawFrames;
    std::uint64_t sectors;
};

// A cue sheet, an NRG image or a drive: libcdio's disc drivers.
class DiscSectors : public ImageSectors {
public:
    explicit DiscSectors(CdIo_t* cdio) : cdio(cdio) {}
    ~DiscSectors() override { cdio_destroy(cdio); }

    bool read(std::uint32_t lsn, std::uint32_t count, std::uint8_t* out) const override {
        if (!fitsLsn(lsn, count))
            return false;
        if (std::uint64_t(lsn) + count > sectorCount())
            return false;
        return cdio_read_data_sectors(cdio, out, lsn_t(lsn), ISO_BLOCKSIZE, count) == DRIVER_OP_SUCCESS;
    }

    std::uint64_t sectorCount() const override {
        const lsn_t last = cdio_get_disc_last_lsn(cdio);
        return last == CDIO_INVALID_LSN || last < 0 ? 0 : std::uint64_t(last) + 1;
    }

private:
    CdIo_t* cdio;
};

std::unique_ptr<ImageSectors> discSectors(CdIo_t* cdio) {
    if (cdio == nullptr)
        return nullptr;
    return std::make_unique<DiscSectors>(cdio);
}

std::unique_ptr<ImageSectors> isoSectors(iso9660_t* iso, bool rawFrames, const QString& path) {
    if (iso == nullptr)
        return nullptr;
    return std::make_unique<IsoFileSectors>(iso, rawFrames, std::uint64_t(QFileInfo(path).size()));
}

} // namespace

std::unique_ptr<ImageSectors> ImageSectors::Open(const QString& path, ImageKind kind) {
    silenceLibcdio();
    const QByteArray name = path.toLocal8Bit();
    switch (kind) {
    case ImageKind::Iso:
        return isoSectors(iso9660_open_ext(name.constData(), ISO_EXTENSION_NONE), false, path);
    case ImageKind::RawSectors:
        return isoSectors(iso9660_open_fuzzy_ext(name.constData(), ISO_EXTENSION_NONE, kRawSectorFuzz), true,
                          path);
    case ImageKind::CueSheet:
        return discSectors(cdio_open_cue(name.constData()));
    case ImageKind::Nrg:
        return discSectors(cdio_open_nrg(name.constData()));
    case ImageKind::Drive:
        return discSectors(cdio_open(name.constData(), DRIVER_DEVICE));
    case ImageKind::None:
    case ImageKind::Unreadable:
        break;
    }
    return nullptr;
}

} // namespace zv
