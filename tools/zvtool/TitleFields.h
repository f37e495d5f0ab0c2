#pragma once

#include <cstdint>
#include <string_view>

namespace zv {
class ZVData;
}

// A title's fields as scripts read them, the same in JSON and in TSV: the CD as its number, the
// category by its code and by the word the list command's --category takes.
namespace zvtool {

class JsonOut;
class ShownLine;

// "application", "game", "various" or "unknown".
std::string_view categoryWord(std::uint8_t category);

// The title as a JSON object.
void writeTitle(JsonOut& json, const zv::ZVData& record);

// The header row of the TSV, without its line end, and one title's row; an absent text is empty.
std::string_view titleTsvHeader();
void writeTitleTsv(ShownLine& line, const zv::ZVData& record);

} // namespace zvtool
