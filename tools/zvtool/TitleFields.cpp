#include "TitleFields.h"

#include "Cli.h"
#include "JsonOut.h"

#include "catalogue/Database.h"

#include <string>

namespace zvtool {

std::string_view categoryWord(std::uint8_t category) {
    switch (category) {
    case zv::kCategoryApplication:
        return "application";
    case zv::kCategoryGame:
        return "game";
    case zv::kCategoryVarious:
        return "various";
    default:
        return "unknown";
    }
}

// A file stores an empty text as an absent one, so the texts given as strings are absent when empty.
void writeTitle(JsonOut& json, const zv::ZVData& record) {
    json.beginObject()
        .key("cd")
        .number(record.GetCdNumber())
        .key("category")
        .number(record.GetCategory())
        .key("category_name")
        .ours(categoryWord(record.GetCategory()))
        .key("name")
        .text(record.GetName())
        .key("subject")
        .textOrNull(record.GetSubject())
        .key("size_mb")
        .number(record.GetSizeMb())
        .key("publisher")
        .textOrNull(record.GetPublisher())
        .key("os")
        .text(record.GetOs())
        .key("memory")
        .number(record.GetMemory())
        .key("disc")
        .number(record.GetDisc())
        .endObject();
}

std::string_view titleTsvHeader() {
    return "cd\tcategory\tcategory_name\tname\tsubject\tsize_mb\tpublisher\tos\tmemory\tdisc";
}

void writeTitleTsv(ShownLine& line, const zv::ZVData& record) {
    const auto number = [&](std::int32_t value) -> ShownLine& { return line.ours(std::to_string(value)); };
    number(record.GetCdNumber()).ours("\t");
    number(record.GetCategory()).ours("\t").ours(categoryWord(record.GetCategory())).ours("\t");
    line.text(record.GetName().value_or(std::string_view())).ours("\t");
    line.text(record.GetSubject()).ours("\t");
    number(record.GetSizeMb()).ours("\t");
    line.text(record.GetPublisher()).ours("\t").text(record.GetOs().value_or(std::string_view())).ours("\t");
    number(record.GetMemory()).ours("\t");
    number(record.GetDisc()).write();
}

} // namespace zvtool
