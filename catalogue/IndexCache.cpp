#include "IndexCache.h"

#include "Database.h"
#include "TextSource.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/HeldFile.h"
#include "platform/System.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

namespace {

const QString kIndexName = QStringLiteral(".zvi");
constexpr std::string_view kIndexSuffix = ".zvi";
constexpr std::string_view kTemporaryMark = ".new-";
// A temporary index this old was left by a writer that died.
constexpr std::int64_t kLeftTemporarySeconds = 3600;

// An index file read by offset; ours alone (the folder is private and a file is replaced only by
// a rename), so it is read with pread rather than mapped.
class IndexFile : public IndexBytes {
public:
    explicit IndexFile(sys::Descriptor descriptor, std::uint64_t size)
        : descriptor(descriptor), length(size) {}
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;
    ~IndexFile() override { sys::close(descriptor); }

    std::uint64_t size() const override { return length; }
    bool readAt(std::uint64_t offset, char* into, std::size_t size) const override {
        std::size_t done = 0;
        while (done < size) {
            const std::int64_t got = sys::readAt(descriptor, offset + done, into + done, size - done);
            if (got < 0 && sys::isInterrupted(sys::lastError()))
                continue;
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

private:
    sys::Descriptor descriptor;
    std::uint64_t length;
};

// A new index, written under a temporary name that only its rename makes the index.
class IndexFileOutput : public IndexOutput {
public:
    explicit IndexFileOutput(sys::Descriptor descriptor) : descriptor(descriptor) {}
    IndexFileOutput(const IndexFileOutput&) = delete;
    IndexFileOutput& operator=(const IndexFileOutput&) = delete;
    ~IndexFileOutput() override = default;

    void append(const char* bytes, std::size_t size) override {
        writeAt(written, bytes, size);
        written += size;
    }
    void writeHeader(const char* bytes, std::size_t size) override { writeAt(0, bytes, size); }

private:
    void writeAt(std::uint64_t offset, const char* bytes, std::size_t size) const {
        std::size_t done = 0;
        while (done < size) {
            const std::int64_t put = sys::writeAt(descriptor, offset + done, bytes + done, size - done);
            if (put < 0 && sys::isInterrupted(sys::lastError()))
                continue;
            // Its text is never shown: a failed index is only left out.
            if (put <= 0)
                throw ZVError(QStringLiteral("the index could not be written"));
            done += std::size_t(put);
        }
    }

    sys::Descriptor descriptor;
    std::uint64_t written = 0;
};

std::optional<IndexKey> keyOf(const QFile& file, const QString& path) {
    const std::optional<FileIdentity> identity = FileIdentityOf(file);
    const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (!identity || canonical.isEmpty())
        return std::nullopt;
    return IndexKey{*identity, canonical.toStdString(), codepage::name().toStdString(),
                    QLocale().name().toStdString()};
}

// The index of key, when one is kept and it is ours.
std::optional<KeptIndex> openIndex(const IndexCacheSettings& cache, const IndexKey& key) {
    const QByteArray path = QFile::encodeName(IndexPathIn(cache, QString::fromStdString(key.path)));
    std::uint64_t size = 0;
    const sys::Descriptor descriptor = sys::openOwnFile(path.toStdString(), size);
    if (descriptor == sys::kNoDescriptor)
        return std::nullopt;
    return KeptIndex::Open(std::make_unique<IndexFile>(descriptor, size), key);
}

// Where one index is written and what the cache may hold, as plain bytes: the writer may run in
// a child process, which must use neither Qt nor anything another thread could have held.
struct WriteJob {
    std::string folder;
    std::string target;
    std::string temporary;
    std::size_t maxFiles;
    std::uint64_t maxBytes;
};

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Of the kept indexes, the most recently used stay, as many and as large as the cache allows; a
// temporary one left by a writer that died goes.
void trimCache(const WriteJob& job) {
    std::vector<sys::FolderFile> indexes;
    const std::int64_t staleNs = sys::nowNs() - kLeftTemporarySeconds * 1'000'000'000;
    for (sys::FolderFile& file : sys::regularFilesIn(job.folder)) {
        if (endsWith(file.name, kIndexSuffix))
            indexes.push_back(std::move(file));
        else if (file.name.find(kTemporaryMark) != std::string::npos && file.modifiedNs < staleNs)
            sys::removeFile(job.folder + '/' + file.name);
    }
    std::sort(indexes.begin(), indexes.end(),
              [](const sys::FolderFile& a, const sys::FolderFile& b) { return a.modifiedNs > b.modifiedNs; });
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    for (const sys::FolderFile& index : indexes) {
        if (kept < job.maxFiles && index.size <= job.maxBytes - std::min(bytes, job.maxBytes)) {
            ++kept;
            bytes += index.size;
            continue;
        }
        sys::removeFile(job.folder + '/' + index.name);
    }
}

void writeAndTrim(const ZVDatabase& database, const IndexKey& key, const WriteJob& job) {
    const sys::Descriptor descriptor = sys::createPrivateFile(job.temporary);
    if (descriptor == sys::kNoDescriptor)
        return;
    // Not synced: an index cut short by a crash fails its checksums and is made again.
    bool written = false;
    try {
        IndexFileOutput out(descriptor);
        WriteIndex(database, key, out);
        written = true;
    } catch (const ZVError&) {
    } catch (const std::bad_alloc&) {
    }
    sys::close(descriptor);
    if (!written || !sys::renameFile(job.temporary, job.target)) {
        sys::removeFile(job.temporary);
        return;
    }
    trimCache(job);
}

void writeIndexFile(const ZVDatabase& database, const IndexKey& key, const IndexCacheSettings& cache) {
    if (!QDir().mkpath(cache.folder))
        return;
    QFile::setPermissions(cache.folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteJob job;
    job.folder = QFile::encodeName(cache.folder).toStdString();
    job.target = QFile::encodeName(IndexPathIn(cache, QString::fromStdString(key.path))).toStdString();
    job.temporary = job.target + std::string(kTemporaryMark) +
                    std::to_string(QCoreApplication::applicationPid()) + '-' + std::to_string(sys::nowNs());
    job.maxFiles = cache.maxFiles;
    job.maxBytes = cache.maxBytes;
    // In the background, by a process of its own whose memory is a copy of ours as it is now: it
    // holds the catalogue as it was read while this one goes on at once.
    if (cache.inBackground)
        sys::runDetached([&] { writeAndTrim(database, key, job); });
    else
        writeAndTrim(database, key, job);
}

// Marks the index as just used, for the trim.
void touch(const IndexCacheSettings& cache, const IndexKey& key) {
    sys::touchFile(QFile::encodeName(IndexPathIn(cache, QString::fromStdString(key.path))).toStdString());
}

} // namespace

std::optional<IndexCacheSettings> IndexCacheFromEnvironment() {
    if (qEnvironmentVariable("ZELVADOR_INDEX_CACHE").compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return std::nullopt;
    IndexCacheSettings settings;
    settings.folder = cache + QStringLiteral("/zelvador/index");
    return settings;
}

QString IndexPathIn(const IndexCacheSettings& cache, const QString& canonicalPath) {
    const QByteArray hash = QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha256);
    return cache.folder + QLatin1Char('/') + QString::fromLatin1(hash.toHex().left(32)) + kIndexName;
}

std::optional<KeptIndex> OpenKeptIndex(QFile& file, const QString& path,
                                       const std::optional<IndexCacheSettings>& cache) {
    if (!cache)
        return std::nullopt;
    const std::optional<IndexKey> key = keyOf(file, path);
    if (!key)
        return std::nullopt;
    std::optional<KeptIndex> index = openIndex(*cache, *key);
    if (index)
        touch(*cache, *key);
    return index;
}

void ForgetKeptIndex(const QString& path, const std::optional<IndexCacheSettings>& cache) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (cache && !canonical.isEmpty())
        QFile::remove(IndexPathIn(*cache, canonical));
}

void LoadKeptCatalogue(ZVDatabase& database, QFile& file, const QString& path,
                       const std::optional<IndexCacheSettings>& cache) {
    const std::optional<IndexKey> key = cache && file.pos() == 0 ? keyOf(file, path) : std::nullopt;
    if (!key) {
        database.LoadFromFile(file, path);
        return;
    }
    if (const std::optional<KeptIndex> index = openIndex(*cache, *key)) {
        // The file held for the long texts must be the state the index was made from.
        std::optional<HeldFile> held = HeldFile::FromDescriptor(file.handle(), path);
        if (held && FileIdentityOf(file) == key->identity &&
            index->loadInto(database, std::make_unique<TextSource>(std::move(*held)))) {
            touch(*cache, *key);
            return;
        }
    }
    const std::int64_t startedNs = sys::nowNs();
    database.LoadFromFile(file, path);
    if (key->identity.changedNs > startedNs - cache->settledNs || FileIdentityOf(file) != key->identity ||
        !CanKeepIndex(database))
        return;
    writeIndexFile(database, *key, *cache);
}

} // namespace zv
