#include "KeptQueries.h"

#include "Cli.h"

#include "catalogue/IndexCache.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Text.h"

#include <QFile>

namespace zvtool {

namespace {

// Output goes out in pieces of this size.
constexpr std::size_t kBufferSize = std::size_t(1) << 20;
// CD numbers below this have their label in a table.
constexpr std::int32_t kSmallCds = 4096;
constexpr std::size_t kCategoryCodes = 256;

std::string cdLabelOf(std::int32_t cdNumber) {
    zv::ZVData probe;
    probe.SetCdNumber(cdNumber);
    return probe.CdLabel();
}

} // namespace

std::optional<zv::KeptIndex> keptIndexOf(const QString& command, const QString& path) {
    // Standard input and anything but a regular file are left to loadCatalogue, which says what
    // they are; a name pointed at a FIFO meanwhile is not waited on either.
    QFile file;
    if (isStandardInput(path) || zv::OpenRegularFile(file, path) != zv::RegularFile::Refusal::None)
        return std::nullopt;
    std::optional<zv::KeptIndex> index = zv::OpenKeptIndex(file, path);
    if (index)
        warnOfLeftBackup(command, path);
    return index;
}

void forgetKeptIndex(const QString& path) {
    zv::ForgetKeptIndex(path);
}

ListLines::ListLines() : smallLabels(std::size_t(kSmallCds)), categories(kCategoryCodes) {
    buffer.reserve(kBufferSize + 4096);
}

ListLines::~ListLines() {
    flush();
}

void ListLines::flush() {
    writeOut(buffer);
    buffer.clear();
}

const std::string& ListLines::labelOf(std::int32_t cdNumber) {
    std::string& label =
        cdNumber >= 0 && cdNumber < kSmallCds ? smallLabels[std::size_t(cdNumber)] : otherLabels[cdNumber];
    if (label.empty())
        label = cdLabelOf(cdNumber);
    return label;
}

const std::string& ListLines::categoryOf(std::uint8_t category) {
    std::string& name = categories[category];
    if (name.empty()) {
        zv::ZVData probe;
        probe.SetCategory(category);
        name = probe.CategoryName();
    }
    return name;
}

void ListLines::add(std::int32_t cdNumber, std::uint8_t category, zv::TextView name) {
    buffer += labelOf(cdNumber);
    buffer += '\t';
    buffer += categoryOf(category);
    buffer += '\t';
    zv::codepage::appendUtf8(buffer, name.value_or(std::string_view()), zv::codepage::Controls::Escaped);
    buffer += '\n';
    if (buffer.size() >= kBufferSize)
        flush();
}

} // namespace zvtool
