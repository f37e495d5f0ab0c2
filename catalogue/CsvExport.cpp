#include "CsvExport.h"

#include "ByteSink.h"
#include "Database.h"

#include "platform/CodePage.h"
#include "text/Rtf.h"

#include <QIODevice>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

namespace {

constexpr std::string_view kHeader =
    "CD,Category,Name,Subject,Size (Mb),Publisher,OS,Memory,Disc,Description,Script";
constexpr std::string_view kRowEnd = "\r\n";

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

std::string decoded(TextView text) {
    return text ? utf8(codepage::decode(*text)) : std::string();
}

std::string description(TextView text) {
    if (text && rtf::isRtf(*text))
        return utf8(rtf::toPlainText(*text));
    return decoded(text);
}

// Spreadsheets leave an empty cell for a number the text export leaves out.
std::string countOrEmpty(std::int32_t value) {
    return value == 0 ? std::string() : std::to_string(value);
}

// A field with a comma, a double quote or a line break goes between double quotes, each of its
// double quotes doubled.
void writeField(ByteSink& sink, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        sink.writeBytes(field);
        return;
    }
    sink.writeBytes("\"");
    for (std::size_t from = 0; from < field.size();) {
        const std::size_t quote = field.find('"', from);
        if (quote == std::string_view::npos) {
            sink.writeBytes(field.substr(from));
            break;
        }
        sink.writeBytes(field.substr(from, quote + 1 - from));
        sink.writeBytes("\"");
        from = quote + 1;
    }
    sink.writeBytes("\"");
}

void writeRow(ByteSink& sink, const ZVData& record) {
    const std::string fields[] = {
        std::to_string(record.GetCdNumber()),
        record.CategoryName(),
        decoded(record.GetName()),
        utf8(codepage::decode(record.GetSubject())),
        countOrEmpty(record.GetSizeMb()),
        utf8(codepage::decode(record.GetPublisher())),
        decoded(record.GetOs()),
        countOrEmpty(record.GetMemory()),
        countOrEmpty(record.GetDisc()),
        description(record.GetDescription()),
        decoded(record.GetScript()),
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0)
            sink.writeBytes(",");
        writeField(sink, fields[i]);
    }
    sink.writeBytes(kRowEnd);
}

} // namespace

void ExportCsv(const ZVDatabase& database, QIODevice& stream) {
    ByteSink sink(stream);
    sink.writeBytes(kHeader);
    sink.writeBytes(kRowEnd);
    for (const std::int32_t position : database.ExportOrder())
        writeRow(sink, database.GetItem(position));
    sink.flush();
}

} // namespace zv
