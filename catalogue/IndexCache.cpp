#include "IndexCache.h"

#include "Database.h"
#include "TextSource.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/HeldFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

const QString kIndexSuffix = QStringLiteral(".zvi");
const QString kTemporaryMark = QStringLiteral(".new-");
// A temporary index this old was left by a writer that died.
constexpr qint64 kLeftTemporarySeconds = 3600;

// An index file read by offset; ours alone (the folder is private and a file is replaced only by
// a rename), so it is read with pread rather than mapped.
class IndexFile : public IndexBytes {
public:
    explicit IndexFile(int descriptor, std::uint64_t size) : descriptor(descriptor), length(size) {}
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;
    ~IndexFile() override { ::close(descriptor); }

    std::uint64_t size() const override { return length; }
    bool readAt(std::uint64_t offset, char* into, std::size_t size) const override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::pread(descriptor, into + done, size - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

private:
    int descriptor;
    std::uint64_t length;
};

// A new index, written under a temporary name that only its rename makes the index.
class IndexFileOutput : public IndexOutput {
public:
    explicit IndexFileOutput(int descriptor) : descriptor(descriptor) {}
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
            const ssize_t put = ::pwrite(descriptor, bytes + done, size - done, off_t(offset + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw ZVError(systemReason(put < 0 ? errno : ENOSPC));
            done += std::size_t(put);
        }
    }

    int descriptor;
    std::uint64_t written = 0;
};

std::int64_t nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<IndexKey> keyOf(const QFile& file) {
    const std::optional<FileIdentity> identity = FileIdentityOf(file);
    const QString canonical = QFileInfo(file.fileName()).canonicalFilePath();
    if (!identity || canonical.isEmpty())
        return std::nullopt;
    return IndexKey{*identity, canonical.toStdString(), codepage::name().toStdString(),
                    QLocale().name().toStdString()};
}

// The index of key, when one is kept and it is ours.
std::optional<KeptIndex> openIndex(const IndexCacheSettings& cache, const IndexKey& key) {
    const QByteArray path = QFile::encodeName(IndexPathIn(cache, QString::fromStdString(key.path)));
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(descriptor);
        return std::nullopt;
    }
    return KeptIndex::Open(std::make_unique<IndexFile>(descriptor, std::uint64_t(status.st_size)), key);
}

// Of the kept indexes, the most recently used stay, as many and as large as the cache allows.
void trimCache(const IndexCacheSettings& cache) {
    QDir folder(cache.folder);
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    const QFileInfoList indexes =
        folder.entryInfoList({QStringLiteral("*") + kIndexSuffix}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& index : indexes) {
        const auto size = std::uint64_t(index.size());
        if (kept < cache.maxFiles && size <= cache.maxBytes - std::min(bytes, cache.maxBytes)) {
            ++kept;
            bytes += size;
            continue;
        }
        QFile::remove(index.filePath());
    }
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kLeftTemporarySeconds);
    for (const QFileInfo& left : folder.entryInfoList(
             {QStringLiteral("*") + kTemporaryMark + QStringLiteral("*")}, QDir::Files | QDir::Hidden))
        if (left.lastModified() < stale)
            QFile::remove(left.filePath());
}

void writeIndexFile(const ZVDatabase& database, const IndexKey& key, const IndexCacheSettings& cache) {
    if (!QDir().mkpath(cache.folder))
        return;
    QFile::setPermissions(cache.folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString target = IndexPathIn(cache, QString::fromStdString(key.path));
    const QString temporary =
        target + kTemporaryMark + QString::number(::getpid()) + QLatin1Char('-') + QString::number(nowNs());
    const QByteArray name = QFile::encodeName(temporary);
    const int descriptor =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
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
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(name.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(name.constData());
        return;
    }
    trimCache(cache);
}

// Marks the index as just used, for the trim.
void touch(const IndexCacheSettings& cache, const IndexKey& key) {
    const QByteArray path = QFile::encodeName(IndexPathIn(cache, QString::fromStdString(key.path)));
    ::utimensat(AT_FDCWD, path.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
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
    return cache.folder + QLatin1Char('/') + QString::fromLatin1(hash.toHex().left(32)) + kIndexSuffix;
}

std::optional<KeptIndex> OpenKeptIndex(QFile& file, const std::optional<IndexCacheSettings>& cache) {
    if (!cache)
        return std::nullopt;
    const std::optional<IndexKey> key = keyOf(file);
    if (!key)
        return std::nullopt;
    std::optional<KeptIndex> index = openIndex(*cache, *key);
    if (index)
        touch(*cache, *key);
    return index;
}

void ForgetKeptIndex(QFile& file, const std::optional<IndexCacheSettings>& cache) {
    const QString canonical = QFileInfo(file.fileName()).canonicalFilePath();
    if (cache && !canonical.isEmpty())
        QFile::remove(IndexPathIn(*cache, canonical));
}

void LoadKeptCatalogue(ZVDatabase& database, QFile& file, const std::optional<IndexCacheSettings>& cache) {
    const std::optional<IndexKey> key = cache && file.pos() == 0 ? keyOf(file) : std::nullopt;
    if (!key) {
        database.LoadFromFile(file);
        return;
    }
    if (const std::optional<KeptIndex> index = openIndex(*cache, *key)) {
        // The file held for the long texts must be the state the index was made from.
        std::optional<HeldFile> held = HeldFile::FromDescriptor(file.handle(), file.fileName());
        if (held && FileIdentityOf(file) == key->identity &&
            index->loadInto(database, std::make_unique<TextSource>(std::move(*held)))) {
            touch(*cache, *key);
            return;
        }
    }
    const std::int64_t startedNs = nowNs();
    database.LoadFromFile(file);
    if (key->identity.changedNs > startedNs - cache->settledNs || FileIdentityOf(file) != key->identity ||
        !CanKeepIndex(database))
        return;
    writeIndexFile(database, *key, *cache);
}

} // namespace zv
