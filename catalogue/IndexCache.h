#pragma once

#include "KeptIndex.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

class QFile;

namespace zv {

class ZVDatabase;

// The user's cache of kept indexes ($XDG_CACHE_HOME/zelvador/index, private to the user): one
// file per catalogue, named by a hash of its canonical path, holding what a read of the catalogue
// gives (numbers, short texts, the places of the long texts, the labels, and per CD number and
// category the rows and names). An index is used only for the exact state of the file it was made
// from and its own checksums intact; anything else is read from the catalogue and kept again.
struct IndexCacheSettings {
    QString folder;
    // The most recently used are kept, at most this many and this many bytes together.
    std::size_t maxFiles = 32;
    std::uint64_t maxBytes = std::uint64_t(2) << 30;
    // A file changed less than this before its read is not kept: a change within the same tick of
    // the file system's clock could leave its identity as it was.
    std::int64_t settledNs = 2'000'000'000;
    // A new index is written by a process of its own while the program goes on; else before
    // LoadKeptCatalogue returns.
    bool inBackground = true;
};

// The cache as the environment gives it; none when ZELVADOR_INDEX_CACHE is "off" or there is no
// cache folder.
std::optional<IndexCacheSettings> IndexCacheFromEnvironment();

// The index file the cache keeps for the catalogue at canonicalPath.
QString IndexPathIn(const IndexCacheSettings& cache, const QString& canonicalPath);

// The catalogue files below are open in file, by the name path (an open file may not know its
// name); an empty path keeps no index.

// Reads the catalogue file open in file (at its start) into database, which is new: from its
// kept index when that is valid, else from the file, after which its index is kept (silently not,
// when the cache cannot take it). Throws ZVError as ZVDatabase::LoadFromFile does.
void LoadKeptCatalogue(ZVDatabase& database, QFile& file, const QString& path,
                       const std::optional<IndexCacheSettings>& cache = IndexCacheFromEnvironment());

// The kept index of the catalogue open in file, when it is valid: for queries that read only
// part of it. Nothing is written.
std::optional<KeptIndex>
OpenKeptIndex(QFile& file, const QString& path,
              const std::optional<IndexCacheSettings>& cache = IndexCacheFromEnvironment());

// Removes the kept index of the catalogue open in file: a part of it failed its checks, and the
// next read of the file keeps it again.
void ForgetKeptIndex(const QString& path,
                     const std::optional<IndexCacheSettings>& cache = IndexCacheFromEnvironment());

} // namespace zv
