#include "Args.h"
#include "Cli.h"
#include "Commands.h"
#include "JsonOut.h"
#include "KeptQueries.h"
#include "TitleFields.h"

#include "catalogue/Database.h"
#include "catalogue/TitleFilter.h"
#include "catalogue/TitleMatch.h"
#include "catalogue/WriteToPath.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/StrToInt.h"

#include <QFile>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace zvtool {

namespace {

constexpr const char* kInfoUsage =
    "usage: zvtool info CATALOGUE [--format text|json]\n"
    "Prints the file version, the number of titles and of CD labels,\n"
    "then the CD labels in label order.\n"
    "CATALOGUE - reads it from standard input.\n"
    "  --format json  one JSON object: version, records and the array of labels\n";
constexpr const char* kListUsage =
    "usage: zvtool list CATALOGUE [--cd N] [--category application|game|various|unknown]...\n"
    "                  [--name TEXT] [--description TEXT] [--format text|tsv|json]\n"
    "Prints one line per title in catalogue order: CD label, TAB, category, TAB, name.\n"
    "  --cd N              only the titles of CD N (0: all CDs)\n"
    "  --category C        only titles of category C; may be given more than once\n"
    "  --name TEXT         only titles whose name contains TEXT, case ignored, as search finds them\n"
    "  --description TEXT  only titles whose description contains TEXT, as search finds them\n"
    "Each option given narrows the list further. CATALOGUE - reads it from standard input.\n"
    "  --format tsv        a header row, then per title: cd, category, category_name, name,\n"
    "                      subject, size_mb, publisher, os, memory, disc (TAB-separated)\n"
    "  --format json       one JSON array of the titles, with the same fields\n";
constexpr const char* kExportUsage =
    "usage: zvtool export [--format text|csv] CATALOGUE OUTPUT\n"
    "Writes the catalogue as the window's Export command does; CATALOGUE - is standard input,\n"
    "OUTPUT - is standard output.\n"
    "CATALOGUE itself is not changed.\n"
    "  --format text  the text export (the default)\n"
    "  --format csv   CSV for spreadsheets: UTF-8, a header row, one row per title\n";
constexpr const char* kSearchUsage =
    "usage: zvtool search CATALOGUE --name TEXT | --description TEXT [--format text|json]\n"
    "Prints the names of the titles whose name (or description) contains TEXT, case ignored.\n"
    "Exit status 1 when no title matches. CATALOGUE - reads it from standard input.\n"
    "  --format json  one JSON array of the titles found, with the fields of list --format json\n";

// parseArgs lets a lone '-' through as an operand, so it reaches export as OUTPUT. A file of that
// name can still be written as ./-.
const QString kStandardOutput = QStringLiteral("-");

// A title without a name gives an empty text: list still prints both tabs, and a search by
// description that hits such a title prints an empty line.
std::string_view nameOf(const zv::ZVData& record) {
    return record.GetName().value_or(std::string_view());
}

// Lets the category named as the list command's --category takes it through the filter.
bool letCategoryThrough(zv::TitleFilter& filter, const QString& value) {
    // Pairs each name with the filter member it switches on. A new category needs a row here and a
    // place in the reset that commandList does before its loop.
    const std::pair<const char*, bool zv::TitleFilter::*> categories[] = {
        {"application", &zv::TitleFilter::applications},
        {"game", &zv::TitleFilter::games},
        {"various", &zv::TitleFilter::various},
        {"unknown", &zv::TitleFilter::unknown}};
    for (const auto& [name, passes] : categories)
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            filter.*passes = true;
            return true;
        }
    // The filter is unchanged here; commandList turns the false into a Failure that names the
    // value.
    return false;
}

// Case does not matter, so CSV and csv are the same. Anything else throws, the empty value of
// --format= included.
zv::ExportFormat exportFormat(const QString& value) {
    if (value.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return zv::ExportFormat::Csv;
    if (value.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        return zv::ExportFormat::Text;
    throw Failure{u"export: unknown format '"_s + value + u"' (text or csv)"_s};
}

std::int32_t cdOption(const QString& value) {
    try {
        return zv::StrToInt(value.toStdString());
    } catch (const zv::EConvertError& error) {
        // Converted here so that the message names the option at fault. No range is checked: a
        // number that StrToInt accepts goes into the filter as it is.
        throw Failure{u"list: --cd: "_s + error.text()};
    }
}

// Those of rows whose field holds text, as the window's search finds them.
std::vector<std::int32_t> searchedRows(const zv::ZVDatabase& database, const std::vector<std::int32_t>& rows,
                                       zv::SearchField field, const QString& text) {
    // A text with a character the code page lacks can be in no title; as '?' it would find the '?'s.
    const auto needle = zv::codepage::encodeExactly(text);
    return needle ? zv::SearchRows(database, rows, field, *needle) : std::vector<std::int32_t>();
}

// The titles of rows as a JSON array or as TSV with its header row.
void writeTitles(const zv::ZVDatabase& database, const std::vector<std::int32_t>& rows, OutputFormat format) {
    if (format == OutputFormat::Json) {
        JsonOut json;
        json.beginArray();
        for (const std::int32_t i : rows)
            writeTitle(json, database.GetItem(i));
        json.endArray().finish();
        return;
    }
    ShownLine line;
    line.ours(titleTsvHeader()).write();
    for (const std::int32_t i : rows)
        writeTitleTsv(line, database.GetItem(i));
}

void writeInfo(OutputFormat format, int version, std::int32_t count, const std::vector<std::string>& labels) {
    if (format == OutputFormat::Json) {
        JsonOut json;
        json.beginObject()
            .key("version")
            .number(version)
            .key("records")
            .number(count)
            .key("labels")
            .beginArray();
        for (const std::string& label : labels)
            json.text(zv::TextView(label));
        json.endArray().endObject().finish();
        return;
    }
    writeOut("version: " + std::to_string(version) + "\n");
    writeOut("records: " + std::to_string(count) + "\n");
    writeOut("labels: " + std::to_string(labels.size()) + "\n");
    ShownLine line;
    for (const std::string& label : labels)
        line.text(label).write();
}

} // namespace

int commandInfo(const QStringList& argList) {
    const Args args = parseArgs(u"info"_s, argList, {u"--format"_s});
    if (printedHelp(args, kInfoUsage))
        return kExitOk;
    expectOperands(u"info"_s, args, 1, u"CATALOGUE"_s);
    const OutputFormat format = outputFormat(u"info"_s, args);
    const QString& path = args.operands[0];
    if (const auto kept = keptIndexOf(u"info"_s, path)) {
        if (const auto labels = kept->labels()) {
            writeInfo(format, kept->version(), kept->count(), *labels);
            return kExitOk;
        }
        forgetKeptIndex(path);
    }
    const zv::ZVDatabase& database = loadCatalogue(u"info"_s, path);
    writeInfo(format, database.GetVersion(), database.GetCount(), database.GetCdLabels());
    return kExitOk;
}

int commandList(const QStringList& argList) {
    const Args args = parseArgs(u"list"_s, argList,
                                {u"--cd"_s, u"--category"_s, u"--name"_s, u"--description"_s, u"--format"_s});
    if (printedHelp(args, kListUsage))
        return kExitOk;
    expectOperands(u"list"_s, args, 1, u"CATALOGUE"_s);
    const OutputFormat format = outputFormat(u"list"_s, args, true);
    zv::TitleFilter filter;
    for (const QString& value : args.values(u"--cd"_s))
        filter.cdNumber = cdOption(value);
    const QStringList categories = args.values(u"--category"_s);
    if (!categories.isEmpty())
        filter.applications = filter.games = filter.various = filter.unknown = false;
    for (const QString& value : categories)
        if (!letCategoryThrough(filter, value))
            throw Failure{u"list: unknown category '"_s + value +
                          u"' (application, game, various or unknown)"_s};
    const QString& path = args.operands[0];
    if (format == OutputFormat::Text && !args.has(u"--name"_s) && !args.has(u"--description"_s))
        if (const auto kept = keptIndexOf(u"list"_s, path)) {
            if (const auto passing = kept->linesPassing(filter)) {
                ListLines lines;
                for (const zv::KeptIndex::Line& line : passing->lines)
                    lines.add(line.cdNumber, line.category, line.name);
                return kExitOk;
            }
            forgetKeptIndex(path);
        }
    const zv::ZVDatabase& database = loadCatalogue(u"list"_s, path);
    std::vector<std::int32_t> rows = zv::FilterTitles(database, filter);
    for (const QString& text : args.values(u"--name"_s))
        rows = searchedRows(database, rows, zv::SearchField::Name, text);
    for (const QString& text : args.values(u"--description"_s))
        rows = searchedRows(database, rows, zv::SearchField::Description, text);
    if (format != OutputFormat::Text) {
        writeTitles(database, rows, format);
        return kExitOk;
    }
    ListLines lines;
    for (const std::int32_t i : rows) {
        const zv::ZVData& record = database.GetItem(i);
        lines.add(record.GetCdNumber(), record.GetCategory(), record.GetName());
    }
    return kExitOk;
}

int commandExport(const QStringList& argList) {
    const Args args = parseArgs(u"export"_s, argList, {u"--format"_s});
    if (printedHelp(args, kExportUsage))
        return kExitOk;
    expectOperands(u"export"_s, args, 2, u"CATALOGUE OUTPUT"_s);
    zv::ExportFormat format = zv::ExportFormat::Text;
    for (const QString& value : args.values(u"--format"_s))
        format = exportFormat(value);
    const QString& output = args.operands[1];
    // Written atomically, the export would replace the catalogue it was made from.
    if (output != kStandardOutput && !isStandardInput(args.operands[0]) &&
        zv::IsSameFile(args.operands[0], output))
        throw Failure{u"export: "_s + output + u" is the catalogue "_s + args.operands[0] +
                      u"; choose another output file. Nothing written"_s};
    zv::ZVDatabase& database = loadCatalogue(u"export"_s, args.operands[0]);
    try {
        if (output != kStandardOutput) {
            zv::exportCatalogueFile(database, output, format);
            return kExitOk;
        }
        std::fflush(stdout);
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            throw zv::ZVError(out.errorString());
        zv::writeExport(database, out, format);
        if (!out.flush())
            throw zv::ZVError(out.errorString());
    } catch (const zv::ZVError& error) {
        const QString name = output == kStandardOutput ? QStringLiteral("standard output") : output;
        throw Failure{u"export: cannot write "_s + name + u": "_s + error.text()};
    }
    return kExitOk;
}

int commandSearch(const QStringList& argList) {
    const Args args = parseArgs(u"search"_s, argList, {u"--name"_s, u"--description"_s, u"--format"_s});
    if (printedHelp(args, kSearchUsage))
        return kExitOk;
    expectOperands(u"search"_s, args, 1, u"CATALOGUE"_s);
    const OutputFormat format = outputFormat(u"search"_s, args);
    const bool byName = args.has(u"--name"_s);
    const auto fields = args.options.size() - args.options.count(u"--format"_s);
    if (fields != 1)
        throw Failure{QStringLiteral("search: give one of --name TEXT or --description TEXT "
                                     "(see zvtool search --help)")};
    const QString text = args.values(byName ? u"--name"_s : u"--description"_s).constFirst();
    zv::ZVDatabase& database = loadCatalogue(u"search"_s, args.operands[0]);
    std::vector<std::int32_t> rows(std::size_t(database.GetCount()));
    std::iota(rows.begin(), rows.end(), 0);
    const auto field = byName ? zv::SearchField::Name : zv::SearchField::Description;
    const auto hits = searchedRows(database, rows, field, text);
    // A script reads an empty array; the status and the message say the same as without.
    if (format == OutputFormat::Json)
        writeTitles(database, hits, format);
    if (hits.empty()) {
        writeErr(byName ? QStringLiteral("Search string not found.")
                        : QStringLiteral("Searchstring not found."));
        return kExitNoHits;
    }
    if (format == OutputFormat::Json)
        return kExitOk;
    ShownLine line;
    for (const std::int32_t index : hits)
        line.text(nameOf(database.GetItem(index))).write();
    return kExitOk;
}

} // namespace zvtool
