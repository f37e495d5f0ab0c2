#include "CsvExport.h"

#include "ByteSink.h"
#include "Database.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "platform/Utf8Text.h"
#include "text/Rtf.h"

#include <QIODevice>
#include <array>
#include <string>
#include <string_view>

namespace zv {

namespace {

constexpr std::string_view kHeader =
    "CD,Category,Name,Subject,Size (Mb),Publisher,OS,Memory,Disc,Description,Script";
constexpr std::string_view kRowEnd = "\r\n";

// A spreadsheet takes a cell that begins so for a formula; a leading apostrophe makes it text.
bool looksLikeFormula(std::string_view field) {
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

// One row at a time in one buffer; the texts go from the code page to UTF-8 as they are written.
class RowWriter {
public:
    explicit RowWriter(ByteSink& sink) : sink(sink) {}

    void write(const ZVData& record) {
        row.clear();
        number(record.GetCdNumber());
        utf8Field(record.CategoryName());
        text(record.GetName());
        text(record.GetSubject());
        count(record.GetSizeMb());
        text(record.GetPublisher());
        text(record.GetOs());
        count(record.GetMemory());
        count(record.GetDisc());
        description(record.GetDescription());
        text(record.GetScript());
        row.back() = '\r'; // the last field's comma
        row += '\n';
        sink.writeBytes(row);
    }

private:
    void number(std::int32_t value) {
        row += std::to_string(value);
        row += ',';
    }

    // Spreadsheets leave an empty cell for a number the text export leaves out.
    void count(std::int32_t value) {
        if (value != 0)
            row += std::to_string(value);
        row += ',';
    }

    void utf8Field(std::string_view utf8) {
        field(utf8, [&](std::string_view piece) { row += piece; });
    }

    void text(TextView value) {
        const std::string_view bytes = value.value_or(std::string_view());
        if (!codepage::isSingleByte()) {
            // A stateful code page may hold a comma or a quote inside a character: decoded first.
            decoded.clear();
            codepage::appendUtf8(decoded, codepage::decode(bytes), codepage::Controls::Kept);
            utf8Field(decoded);
            return;
        }
        field(bytes,
              [&](std::string_view piece) { codepage::appendUtf8(row, piece, codepage::Controls::Kept); });
    }

    void description(TextView value) {
        if (!value || !rtf::isRtf(*value)) {
            text(value);
            return;
        }
        decoded.clear();
        codepage::appendUtf8(decoded, rtf::toPlainText(*value), codepage::Controls::Kept);
        utf8Field(decoded);
    }

    // A field with a comma, a double quote or a line break goes between double quotes, each of
    // its double quotes doubled; these are ASCII, so the field's bytes are scanned as they are.
    // append writes a piece of the field that holds no double quote.
    template <typename Append> void field(std::string_view bytes, Append append) {
        static constexpr std::array<char, 4> kQuoted = {',', '"', '\r', '\n'};
        const bool quoted = bytescan::findFirstOf(bytes, 0, kQuoted) != bytes.size();
        if (quoted)
            row += '"';
        if (looksLikeFormula(bytes))
            row += '\'';
        if (!quoted) {
            append(bytes);
        } else {
            for (std::size_t from = 0;;) {
                const std::size_t quote = bytes.find('"', from);
                append(bytes.substr(from, quote == std::string_view::npos ? quote : quote - from));
                if (quote == std::string_view::npos)
                    break;
                row += "\"\"";
                from = quote + 1;
            }
            row += '"';
        }
        row += ',';
    }

    ByteSink& sink;
    std::string row;
    std::string decoded;
};

} // namespace

void ExportCsv(const ZVDatabase& database, QIODevice& stream) {
    ByteSink sink(stream);
    sink.writeBytes(kHeader);
    sink.writeBytes(kRowEnd);
    RowWriter row(sink);
    for (const std::int32_t position : database.ExportOrder())
        row.write(database.GetItem(position));
    sink.flush();
}

} // namespace zv
