#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

class ZVDatabase;

// Where a name is on one CD: the first of its titles there, in catalogue order.
struct NamePlace {
    std::int32_t cdNumber = 0;
    std::int32_t position = 0;
};

// A name found on more than one CD.
struct DuplicateName {
    // The first title of the name in catalogue order: the name as it is shown.
    std::int32_t position = 0;
    // One place per CD, in number order; at least two.
    std::vector<NamePlace> places;
};

// The names and CD numbers of a catalogue's titles by position: the catalogue itself, or the lines
// of its kept index. An absent name is the empty name.
class TitleNames {
public:
    TitleNames() = default;
    TitleNames(const TitleNames&) = delete;
    TitleNames& operator=(const TitleNames&) = delete;
    virtual ~TitleNames() = default;
    virtual std::int32_t count() const = 0;
    virtual std::string_view name(std::int32_t position) const = 0;
    virtual std::int32_t cdNumber(std::int32_t position) const = 0;
};

// The catalogue's own titles.
class CatalogueNames : public TitleNames {
public:
    explicit CatalogueNames(const ZVDatabase& database) : database(database) {}
    std::int32_t count() const override;
    std::string_view name(std::int32_t position) const override;
    std::int32_t cdNumber(std::int32_t position) const override;

private:
    const ZVDatabase& database;
};

// The names found on more than one CD, compared with case ignored as the title search compares
// them (AppendFolded); several titles of one name on one CD count once. In the order of the shown
// names by CompareByName, the order of the catalogue sorted by name. Names that are empty or
// absent are no names. One pass over the titles and a hash of their folded names.
std::vector<DuplicateName> FindDuplicateNames(const ZVDatabase& database);
std::vector<DuplicateName> FindDuplicateNames(const TitleNames& titles);

} // namespace zv
