#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace zv {
class ZVDatabase;
}

namespace zvgen {

// A catalogue of `titles` titles over CDs 1 to 999; the same seed gives the same catalogue.
void generateCatalogue(zv::ZVDatabase& database, std::int64_t titles, std::uint64_t seed);

// One ZVDATA entry as the menu stores it: plain, or a zlib stream.
struct StoredEntry {
    QString name;
    QByteArray bytes;
    bool compressed = false;
};

// The entries of generateMenu, odd ones compressed.
std::vector<StoredEntry> generateMenuEntries(int entries, int titlesPerEntry, std::uint64_t seed);

// A menu executable with `entries` ZVDATA entries, plain and zlib payloads in turn, each
// with titlesPerEntry titles, or (0) filled with titles to near the payload limit.
QByteArray generateMenu(int entries, int titlesPerEntry, std::uint64_t seed);

} // namespace zvgen
