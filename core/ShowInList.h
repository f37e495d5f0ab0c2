#pragma once

#include <cstdint>
#include <string>

namespace zv {

class BrowsingState;
class ZVDatabase;

// What the title list shows after a CD or a title was brought into it: the selector entry chosen
// and the title's row (-1 for none).
struct ListPlace {
    std::string entry;
    int row = -1;
};

// Lists a CD as choosing its entry in the selector does, ending a search result; a CD without an
// entry of its own (its label missing) is found under "All".
ListPlace ShowCdInList(BrowsingState& state, std::int32_t cd);

// Lists the record's CD as above and, when the boxes hide its category, ticks that one too: the
// row is where the record is listed then, -1 for a record the catalogue lacks.
ListPlace ShowTitleInList(BrowsingState& state, const ZVDatabase& catalogue, std::int32_t record);

} // namespace zv
