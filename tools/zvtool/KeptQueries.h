#pragma once

#include "catalogue/Database.h"
#include "catalogue/KeptIndex.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Commands that need only part of a catalogue answer from its kept index when it is valid.
namespace zvtool {

// The kept index of the catalogue file at path, when it is valid; nothing otherwise (and then
// loadCatalogue reads the file). Says on standard error, as loadCatalogue does, when a save of the
// file did not finish.
std::optional<zv::KeptIndex> keptIndexOf(const QString& command, const QString& path);
// A part of the kept index of path failed its checks: it goes, and the next read keeps it again.
void forgetKeptIndex(const QString& path);

// The lines of zvtool list (CD label, TAB, category, TAB, name) in one large buffer, each CD's
// label made once.
class ListLines {
public:
    ListLines();
    ListLines(const ListLines&) = delete;
    ListLines& operator=(const ListLines&) = delete;
    ~ListLines();

    void add(std::int32_t cdNumber, std::uint8_t category, zv::TextView name);
    // Writes what is buffered; the destructor does it too.
    void flush();

private:
    const std::string& labelOf(std::int32_t cdNumber);
    const std::string& categoryOf(std::uint8_t category);

    std::string buffer;
    std::vector<std::string> smallLabels;
    std::unordered_map<std::int32_t, std::string> otherLabels;
    std::vector<std::string> categories;
};

} // namespace zvtool
