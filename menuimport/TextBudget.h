#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

// The most title text (payload bytes, decompressed ones counted as they come out) one source may
// hand out: far above any real CD's menu, and a bound on what 64000-byte payloads inflated from a
// small file can make the catalogue hold, or a listing of its entries read.
constexpr std::size_t kImportTextLimit = std::size_t(256) * 1024 * 1024;

// What one source may still hand out as title text; the import and zvtool entries take from it
// alike.
class TextBudget {
public:
    explicit TextBudget(std::size_t limit = kImportTextLimit) : limit(limit), room(limit) {}

    // Takes an entry's payload bytes; throws ZVError naming the entry (by its name in the code
    // page) when they do not fit.
    void take(std::size_t bytes, std::string_view entryName);

private:
    std::size_t limit;
    std::size_t room;
};

} // namespace zv
