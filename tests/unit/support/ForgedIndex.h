#pragma once

#include "catalogue/IndexFormat.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <string>

namespace zvtest {

// Changes a text (to one of the same size) wherever the kept index at path holds it and makes
// every checksum fit again: an index that shows what the file does not, so that a read that shows
// it is seen to have used the index. False when the index cannot be read or written.
inline bool forgeIndexText(const QString& path, const std::string& from, const std::string& to) {
    using namespace zv::indexformat;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::string bytes = file.readAll().toStdString();
    file.close();
    if (bytes.size() < kHeaderSize || from.size() != to.size())
        return false;
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
        bytes.replace(at, to.size(), to);
    const auto get = [&](std::uint64_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return value;
    };
    const auto put = [&](std::uint64_t at, std::uint64_t value) {
        for (std::size_t i = 0; i < 8; ++i)
            bytes[at + i] = char(value >> (8 * i));
    };
    const std::uint64_t table = get(kAtSections + 16 * kChecksums);
    for (std::uint64_t b = 0; blockStart(b) < table; ++b)
        put(table + 8 * b, checksumOf(bytes.data() + blockStart(b), kBlockSize));
    put(kAtChecksumsHash, checksumOf(bytes.data() + table, bytes.size() - table));
    put(kAtHeaderHash, checksumOf(bytes.data(), kAtHeaderHash));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace zvtest
