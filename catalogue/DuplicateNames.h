#pragma once

#include <cstdint>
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

// The names found on more than one CD, compared with case ignored as the title search compares
// them (AppendFolded); several titles of one name on one CD count once. In the order of the shown
// names by CompareByName, the order of the catalogue sorted by name. Names that are empty or
// absent are no names. One pass over the titles and a hash of their folded names.
std::vector<DuplicateName> FindDuplicateNames(const ZVDatabase& database);

} // namespace zv
