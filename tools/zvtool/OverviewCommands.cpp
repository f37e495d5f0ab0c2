#include "Args.h"
#include "Cli.h"
#include "Commands.h"
#include "JsonOut.h"
#include "KeptQueries.h"

#include "catalogue/CdOverview.h"
#include "catalogue/Database.h"
#include "catalogue/DuplicateNames.h"
#include "catalogue/TitleFilter.h"

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace zvtool {

namespace {

constexpr const char* kCdsUsage =
    "usage: zvtool cds CATALOGUE [--format text|json]\n"
    "Prints one line per CD the catalogue holds titles of, in number order: the CD number, the\n"
    "numbers of its applications, games, various titles and titles of any other category, and\n"
    "their total, TAB-separated. Then '# missing: ' and the numbers absent between the lowest and\n"
    "the highest CD held, as ranges joined by ', ' (4-6, 8-9, 11), or 'none'.\n"
    "CATALOGUE - reads it from standard input.\n"
    "  --format json  one JSON object: cds (cd, application, game, various, other, total)\n"
    "                 and missing (first, last)\n";
constexpr const char* kDuplicatesUsage =
    "usage: zvtool duplicates CATALOGUE [--format text|json]\n"
    "Prints one line per name found on more than one CD, case ignored as search compares names:\n"
    "the name as first met in the catalogue, TAB, the CD numbers it is on, in number order,\n"
    "joined by ','. The lines are in the order of the names as the catalogue sorts them.\n"
    "CATALOGUE - reads it from standard input.\n"
    "  --format json  one JSON array: name and cds of each\n";

const char* const kCategoryKeys[] = {"application", "game", "various", "other"};

std::string rangeText(const zv::CdRange& range) {
    const std::string first = std::to_string(range.first);
    return range.first == range.last ? first : first + '-' + std::to_string(range.last);
}

void writeCdLines(const zv::CdOverview& overview) {
    ShownLine line;
    for (const zv::CdTitles& cd : overview.held) {
        line.ours(std::to_string(cd.cdNumber));
        for (const std::int64_t count : cd.byCategory)
            line.ours("\t").ours(std::to_string(count));
        line.ours("\t").ours(std::to_string(cd.total)).write();
    }
    std::string missing;
    for (const zv::CdRange& range : overview.missing)
        missing += (missing.empty() ? "" : ", ") + rangeText(range);
    line.ours("# missing: ").ours(missing.empty() ? "none" : missing).write();
}

void writeCdJson(const zv::CdOverview& overview) {
    JsonOut json;
    json.beginObject().key("cds").beginArray();
    for (const zv::CdTitles& cd : overview.held) {
        json.beginObject().key("cd").number(cd.cdNumber);
        for (std::size_t i = 0; i < cd.byCategory.size(); ++i)
            json.key(kCategoryKeys[i]).number(cd.byCategory[i]);
        json.key("total").number(cd.total).endObject();
    }
    json.endArray().key("missing").beginArray();
    for (const zv::CdRange& range : overview.missing)
        json.beginObject().key("first").number(range.first).key("last").number(range.last).endObject();
    json.endArray().endObject().finish();
}

// The titles' names as the lines of a kept index give them, every row once in catalogue order.
class IndexNames : public zv::TitleNames {
public:
    // None unless the lines are exactly the rows 0 to count - 1 in order.
    static std::unique_ptr<IndexNames> Of(zv::KeptIndex::Lines lines, std::int32_t count) {
        if (lines.lines.size() != std::size_t(count))
            return nullptr;
        for (std::size_t i = 0; i < lines.lines.size(); ++i)
            if (lines.lines[i].row != std::int32_t(i))
                return nullptr;
        return std::unique_ptr<IndexNames>(new IndexNames(std::move(lines)));
    }
    std::int32_t count() const override { return std::int32_t(lines.lines.size()); }
    std::string_view name(std::int32_t position) const override {
        return lines.lines[std::size_t(position)].name.value_or(std::string_view());
    }
    std::int32_t cdNumber(std::int32_t position) const override {
        return lines.lines[std::size_t(position)].cdNumber;
    }

private:
    explicit IndexNames(zv::KeptIndex::Lines lines) : lines(std::move(lines)) {}
    zv::KeptIndex::Lines lines;
};

// From the lines of a kept index when they are valid, as list reads them; else from the catalogue.
std::unique_ptr<IndexNames> indexNamesOf(const QString& path) {
    if (const auto kept = keptIndexOf(u"duplicates"_s, path)) {
        if (auto lines = kept->linesPassing(zv::TitleFilter()))
            if (auto names = IndexNames::Of(std::move(*lines), kept->count()))
                return names;
        forgetKeptIndex(path);
    }
    return nullptr;
}

void writeDuplicateLines(const zv::TitleNames& titles, const std::vector<zv::DuplicateName>& duplicates) {
    ShownLine line;
    for (const zv::DuplicateName& duplicate : duplicates) {
        line.text(titles.name(duplicate.position)).ours("\t");
        for (std::size_t i = 0; i < duplicate.places.size(); ++i)
            line.ours(i == 0 ? "" : ",").ours(std::to_string(duplicate.places[i].cdNumber));
        line.write();
    }
}

void writeDuplicateJson(const zv::TitleNames& titles, const std::vector<zv::DuplicateName>& duplicates) {
    JsonOut json;
    json.beginArray();
    for (const zv::DuplicateName& duplicate : duplicates) {
        // A duplicate's name is never empty, nor absent.
        json.beginObject()
            .key("name")
            .text(zv::TextView(titles.name(duplicate.position)))
            .key("cds")
            .beginArray();
        for (const zv::NamePlace& place : duplicate.places)
            json.number(place.cdNumber);
        json.endArray().endObject();
    }
    json.endArray().finish();
}

// From the counts of a kept index when it has them, as info reads it; else from the catalogue.
zv::CdOverview cdOverviewOf(const QString& path) {
    if (const auto kept = keptIndexOf(u"cds"_s, path)) {
        if (const auto counts = kept->heldCounts())
            return zv::OverviewOfCds(*counts);
        forgetKeptIndex(path);
    }
    return zv::OverviewOfCds(loadCatalogue(u"cds"_s, path));
}

} // namespace

int commandCds(const QStringList& argList) {
    const Args args = parseArgs(u"cds"_s, argList, {u"--format"_s});
    if (printedHelp(args, kCdsUsage))
        return kExitOk;
    expectOperands(u"cds"_s, args, 1, u"CATALOGUE"_s);
    const OutputFormat format = outputFormat(u"cds"_s, args);
    const zv::CdOverview overview = cdOverviewOf(args.operands[0]);
    if (format == OutputFormat::Json)
        writeCdJson(overview);
    else
        writeCdLines(overview);
    return kExitOk;
}

int commandDuplicates(const QStringList& argList) {
    const Args args = parseArgs(u"duplicates"_s, argList, {u"--format"_s});
    if (printedHelp(args, kDuplicatesUsage))
        return kExitOk;
    expectOperands(u"duplicates"_s, args, 1, u"CATALOGUE"_s);
    const OutputFormat format = outputFormat(u"duplicates"_s, args);
    std::unique_ptr<zv::TitleNames> titles = indexNamesOf(args.operands[0]);
    if (!titles)
        titles = std::make_unique<zv::CatalogueNames>(loadCatalogue(u"duplicates"_s, args.operands[0]));
    const std::vector<zv::DuplicateName> duplicates = zv::FindDuplicateNames(*titles);
    if (format == OutputFormat::Json)
        writeDuplicateJson(*titles, duplicates);
    else
        writeDuplicateLines(*titles, duplicates);
    return kExitOk;
}

} // namespace zvtool
