// Reads a kept index of a small catalogue held as a file. The input is made to pass the checks
// that only a damaged file fails (the key of the catalogue, the program's version, every
// checksum), so that what follows them meets the input's counts, sizes and offsets as they are:
// the parts read from it, and a catalogue made from it, whose records are then saved and exported
// (their long texts read from the catalogue file by the places the index gave).
// ZV_FUZZ_WRITE_SEED=PATH writes the index of that catalogue to PATH, the seed of the corpus.
#include "SaveAndExport.h"

#include "catalogue/CdOverview.h"
#include "catalogue/IndexFormat.h"
#include "catalogue/KeptIndex.h"
#include "catalogue/TextSource.h"
#include "catalogue/TitleFilter.h"
#include "platform/HeldFile.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace zv::indexformat;

std::string int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {char(bits & 0xff), char(bits >> 8 & 0xff), char(bits >> 16 & 0xff), char(bits >> 24 & 0xff)};
}

std::string textField(const std::string& text) {
    return int32(std::int32_t(text.size())) + text;
}

// Twenty titles of a few CDs, some with a description and a script.
std::string catalogueBytes() {
    std::string bytes = std::string("RW2\0", 4) + int32(20);
    for (int i = 0; i < 20; ++i)
        bytes += int32(i % 4 == 3 ? -1 : i % 3) + char(i % 5) + textField("Title " + std::to_string(i)) +
                 textField(i % 2 ? "Sub" : "") + int32(i) + textField("Pub") + textField(i % 3 ? "" : "DOS") +
                 int32(i * 100) + textField(i % 4 ? std::string(std::size_t(i * 10), 'd') + "\n" : "") +
                 int32(1) + textField(i % 3 == 1 ? "run\n" : "");
    return bytes;
}

struct Catalogue {
    int descriptor = -1;
    zv::IndexKey key;
};

const Catalogue& catalogue() {
    static const Catalogue held = [] {
        Catalogue made;
        const std::string bytes = catalogueBytes();
        made.descriptor = memfd_create("catalogue", MFD_CLOEXEC);
        if (made.descriptor < 0 ||
            write(made.descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            std::fprintf(stderr, "no file in memory for the catalogue\n");
            std::abort();
        }
        made.key.identity = *zv::FileIdentityOf(made.descriptor);
        made.key.path = "/fuzz/catalogue.zdb";
        made.key.codePage = "windows-1252";
        made.key.locale = "C";
        return made;
    }();
    return held;
}

void put64(std::string& bytes, std::uint64_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

std::uint64_t get64(const std::string& bytes, std::uint64_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The key, the version and the checksums as the writer would have made them for these bytes.
void makePassable(std::string& bytes) {
    const zv::IndexKey& key = catalogue().key;
    put64(bytes, kAtDevice, key.identity.device);
    put64(bytes, kAtInode, key.identity.inode);
    put64(bytes, kAtSize, std::uint64_t(key.identity.size));
    put64(bytes, kAtModified, std::uint64_t(key.identity.modifiedNs));
    put64(bytes, kAtChanged, std::uint64_t(key.identity.changedNs));
    const std::uint64_t atSums = kAtSections + 16 * kChecksums;
    const std::uint64_t tableAt = get64(bytes, atSums);
    if (tableAt >= kHeaderSize && tableAt <= bytes.size() && (tableAt - kHeaderSize) % kBlockSize == 0) {
        const std::uint64_t blocks = (tableAt - kHeaderSize) / kBlockSize;
        bytes.resize(tableAt + blocks * 8);
        for (std::uint64_t b = 0; b < blocks; ++b)
            put64(bytes, tableAt + 8 * b, checksumOf(bytes.data() + blockStart(b), kBlockSize));
        put64(bytes, atSums + 8, blocks * 8);
        put64(bytes, kAtChecksumsHash, checksumOf(bytes.data() + tableAt, blocks * 8));
    }
    put64(bytes, kAtHeaderHash, checksumOf(bytes.data(), kAtHeaderHash));
}

void useIndex(const zv::KeptIndex& index) {
    (void)index.labels();
    if (const auto counts = index.heldCounts())
        (void)zv::OverviewOfCds(*counts);
    zv::TitleFilter all;
    zv::TitleFilter one;
    one.cdNumber = 1;
    one.games = false;
    for (const zv::TitleFilter& filter : {all, one})
        if (const auto lines = index.linesPassing(filter))
            for (const zv::KeptIndex::Line& line : lines->lines)
                if (line.row < 0 || line.row >= index.count()) {
                    std::fprintf(stderr, "a line of a row outside the catalogue\n");
                    std::abort();
                }
    // The window's first screen, of all the records and of fewer than the catalogue holds: its
    // records hold what the catalogue says of them.
    for (const std::size_t records : {std::size_t(64), std::size_t(7)})
        if (std::optional<zv::HeldFile> firstHeld =
                zv::HeldFile::FromDescriptor(catalogue().descriptor, QStringLiteral("fuzz"))) {
            const auto first =
                index.firstScreen(records, std::make_unique<zv::TextSource>(std::move(*firstHeld)));
            if (first && (first->records->GetCount() > first->count || first->count != index.count() ||
                          std::size_t(first->records->GetCount()) > records)) {
                std::fprintf(stderr, "a first screen of more records than the catalogue or asked for\n");
                std::abort();
            }
            try {
                if (first)
                    (void)fuzzsupport::exportOf(*first->records);
            } catch (const zv::ZVError&) {
                std::fprintf(stderr, "a long text the first screen placed could not be read\n");
                std::abort();
            }
        }
    std::optional<zv::HeldFile> held =
        zv::HeldFile::FromDescriptor(catalogue().descriptor, QStringLiteral("fuzz"));
    zv::ZVDatabase database;
    if (!held || !index.loadInto(database, std::make_unique<zv::TextSource>(std::move(*held))))
        return;
    try {
        (void)fuzzsupport::writeWith([&](QIODevice& device) { database.SaveToFile(device); });
        (void)fuzzsupport::exportOf(database);
    } catch (const zv::ZVError&) {
        // A text placed past what the file holds is told when read; the index checked the file's size.
        std::fprintf(stderr, "a long text the index placed could not be read\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seed = std::getenv("ZV_FUZZ_WRITE_SEED");
    if (!seed)
        return 0;
    zv::ZVDatabase database;
    QFile file;
    if (!file.open(dup(catalogue().descriptor), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ||
        !file.seek(0) || !fuzzsupport::loadFrom(database, file))
        std::abort();
    zv::IndexInMemory index;
    zv::WriteIndex(database, catalogue().key, index);
    QFile out(QString::fromLocal8Bit(seed));
    if (!out.open(QIODevice::WriteOnly) || out.write(index.bytes.data(), qint64(index.bytes.size())) < 0)
        std::abort();
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_unique<zv::IndexInMemory>();
    bytes->bytes.assign(reinterpret_cast<const char*>(data), size);
    if (bytes->bytes.size() >= kHeaderSize)
        makePassable(bytes->bytes);
    if (const std::optional<zv::KeptIndex> index = zv::KeptIndex::Open(std::move(bytes), catalogue().key))
        useIndex(*index);
    return 0;
}
