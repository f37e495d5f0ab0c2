#include "IndexCache.h"

#include "Database.h"
#include "TextSource.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileBytes.h"
#include "platform/HeldFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// Where one index is written and what the cache may hold, as plain bytes: the writer may run in
// a child process, which must use neither Qt nor anything another thread could have held.
struct WriteJob {
    std::string folder;
    std::string target;
    std::string temporary;
    std::size_t maxFiles;
    std::uint64_t maxBytes;
};

struct CachedFile {
    std::string name;
    std::int64_t usedNs;
    std::uint64_t size;
};

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Of the kept indexes, the most recently used stay, as many and as large as the cache allows; a
// temporary one left by a writer that died goes.
void trimCache(const WriteJob& job) {
    DIR* folder = ::opendir(job.folder.c_str());
    if (!folder)
        return;
    const int at = ::dirfd(folder);
    std::vector<CachedFile> indexes;
    const std::int64_t staleNs = nowNs() - kLeftTemporarySeconds * 1'000'000'000;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat status {};
        if (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        const std::int64_t usedNs =
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
        if (endsWith(name, kIndexSuffix))
            indexes.push_back({name, usedNs, std::uint64_t(status.st_size)});
        else if (name.find(kTemporaryMark) != std::string::npos && usedNs < staleNs)
            ::unlinkat(at, name.c_str(), 0);
    }
    std::sort(indexes.begin(), indexes.end(),
              [](const CachedFile& a, const CachedFile& b) { return a.usedNs > b.usedNs; });
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    for (const CachedFile& index : indexes) {
        if (kept < job.maxFiles && index.size <= job.maxBytes - std::min(bytes, job.maxBytes)) {
            ++kept;
            bytes += index.size;
            continue;
        }
        ::unlinkat(at, index.name.c_str(), 0);
    }
    ::closedir(folder);
}

void writeAndTrim(const ZVDatabase& database, const IndexKey& key, const WriteJob& job) {
    const int descriptor =
        ::open(job.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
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
    if (!written || ::rename(job.temporary.c_str(), job.target.c_str()) != 0) {
        ::unlink(job.temporary.c_str());
        return;
    }
    trimCache(job);
}

// The index is written by a process of its own, which holds the catalogue as it was when read
// (its memory is a copy-on-write image of ours), while this one goes on at once. Two forks, so
// that the writer belongs to no one who must wait for it.
void writeInBackground(const ZVDatabase& database, const IndexKey& key, const WriteJob& job) {
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        if (::fork() == 0) {
            // Nothing of ours stays open in it: no lock held through a shared descriptor, no pipe
            // a reader waits to see closed.
            ::close_range(3, ~0U, 0);
            const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(nothing, standard);
            writeAndTrim(database, key, job);
        }
        ::_exit(0);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void writeIndexFile(const ZVDatabase& database, const IndexKey& key, const IndexCacheSettings& cache) {
    if (!QDir().mkpath(cache.folder))
        return;
    QFile::setPermissions(cache.folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteJob job;
    job.folder = QFile::encodeName(cache.folder).toStdString();
    job.target = QFile::encodeName(IndexPathIn(cache, QString::fromStdString(key.path))).toStdString();
    job.temporary =
        job.target + std::string(kTemporaryMark) + std::to_string(::getpid()) + '-' + std::to_string(nowNs());
    job.maxFiles = cache.maxFiles;
    job.maxBytes = cache.maxBytes;
    if (cache.inBackground)
        writeInBackground(database, key, job);
    else
        writeAndTrim(database, key, job);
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
        database.LoadFromFile(file);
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
    const std::int64_t startedNs = nowNs();
    database.LoadFromFile(file);
    if (key->identity.changedNs > startedNs - cache->settledNs || FileIdentityOf(file) != key->identity ||
        !CanKeepIndex(database))
        return;
    writeIndexFile(database, *key, *cache);
}

} // namespace zv
