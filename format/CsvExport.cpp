#include "CsvExport.h"

#include "catalogue/Database.h"
#include "format/ByteSink.h"
#include "format/ExportPieces.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "platform/Utf8Text.h"
#include "text/Rtf.h"

#include <QIODevice>
#include <array>
#include <memory>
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

    void write(const ZVData& record, const LongTexts& texts) {
        row.clear();
        number(record.GetCdNumber());
        utf8Field(record.CategoryName());
        const std::string subject = record.GetSubject();
        const std::string publisher = record.GetPublisher();
        text(record.GetName());
        text(subject);
        count(record.GetSizeMb());
        text(publisher);
        text(record.GetOs());
        count(record.GetMemory());
        count(record.GetDisc());
        description(texts.description);
        text(texts.script);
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

    // A text already in UTF-8: every byte stays.
    void utf8Field(std::string_view utf8) {
        static const codepage::Utf8Table asIs = [] {
            codepage::Utf8Table table;
            for (std::size_t b = 0; b < table.size(); ++b)
                table[b] = {{char(b)}, 1};
            return table;
        }();
        field(utf8, asIs);
    }

    void text(TextView value) {
        const std::string_view bytes = value.value_or(std::string_view());
        if (!codepage::isSingleByte() || !codepage::asciiStaysAscii()) {
            // A stateful code page may hold a comma or a quote inside a character, a national
            // variant of ASCII other letters in its place: decoded first.
            decoded.clear();
            codepage::appendUtf8(decoded, codepage::decode(bytes), codepage::Controls::Kept);
            utf8Field(decoded);
            return;
        }
        field(bytes, codepage::utf8Table(codepage::Controls::Kept));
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
    // its double quotes doubled. These are ASCII, and the table changes no ASCII byte: one scan of
    // the field's bytes finds them and the bytes from 0x80 up; the runs between are copied as they are.
    void field(std::string_view bytes, const codepage::Utf8Table& table) {
        static constexpr std::array<char, 4> kQuoted = {',', '"', '\r', '\n'};
        static constexpr std::array<char, 1> kDoubled = {'"'};
        const std::size_t start = row.size();
        bool quoted = false;
        if (looksLikeFormula(bytes))
            row += '\'';
        for (std::size_t from = 0; from < bytes.size();) {
            const std::size_t at = quoted ? bytescan::findHighOr(bytes, from, kDoubled)
                                          : bytescan::findHighOr(bytes, from, kQuoted);
            row.append(bytes.data() + from, at - from);
            if (at == bytes.size())
                break;
            const char byte = bytes[at];
            if (!quoted && (byte == ',' || byte == '"' || byte == '\r' || byte == '\n')) {
                row.insert(start, 1, '"');
                quoted = true;
            }
            if (byte == '"')
                row += '"';
            const codepage::Utf8Char& c = table[static_cast<unsigned char>(byte)];
            row.append(c.bytes.data(), c.size);
            from = at + 1;
        }
        if (quoted)
            row += '"';
        row += ',';
    }

    ByteSink& sink;
    std::string row;
    std::string decoded;
};

} // namespace

void ExportCsv(const ZVDatabase& database, QIODevice& stream) {
    ExportInPieces(database, database.ExportOrder(), std::string(kHeader) + std::string(kRowEnd), stream,
                   [](ByteSink& piece) {
                       auto row = std::make_shared<RowWriter>(piece);
                       return [row](std::int32_t, const ZVData& record, const LongTexts& texts) {
                           row->write(record, texts);
                       };
                   });
}

} // namespace zv
