#pragma once

#include <QByteArray>
#include <cstdint>

// Small files that cost a careless reader far more than their size: many entries over one
// payload, names of 65535 characters, a payload of nothing but empty lines, data past the end.
// Tests build small ones, zvgen the large ones the benchmarks time.
namespace zv::menuwriter {

// The smallest title the parser keeps: a description block of no lines (14 bytes).
QByteArray MinimalTitlesPayload(int titles);

// `entries` entries with names of their own, all pointing at one zlib payload of `titles`
// minimal titles.
QByteArray SharedPayloadMenu(int entries, int titles);

// `entries` entries that all name one string of `nameLength` characters: at the root (types
// that are never ZVDATA) or under ZVDATA (names that begin "ZV001A", all over one payload).
QByteArray LongNamesMenu(int entries, int nameLength, bool underTitleData);

// One entry whose plain payload is `bytes` bytes of empty lines.
QByteArray EmptyLinesMenu(std::uint32_t bytes);

// `entries` entries of their own zlib payloads, each inflating to one title whose description
// is about `descriptionBytes` long (its payload must stay within 64000 bytes): small stored,
// large read.
QByteArray InflatingMenu(int entries, int descriptionBytes);

// A good entry "ZV001A" between two whose data entries claim more bytes than the file holds.
QByteArray DataOutsideMenu();

} // namespace zv::menuwriter
