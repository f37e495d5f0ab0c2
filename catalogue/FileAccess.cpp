#include "Database.h"

#include "HeldCounter.h"
#include "TextArena.h"
#include "TextSource.h"

#include "format/CatalogueFile.h"
#include "format/Export.h"
#include "format/TextVisit.h"
#include "platform/Errors.h"
#include "platform/HeldFile.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zv {

namespace {

// How much of a copy meant to hold the same bytes is compared, at its start and at its end.
constexpr std::size_t kComparedBytes = std::size_t{64} * 1024;

// The CD numbers whose label is already in the catalogue's list. A label depends only on the
// number, so each number is labelled once. Numbers of real CDs are small: they live in a bit set
// that stays in the cache, and the rare others in a hash set.
class LabelledCds {
public:
    // True the first time a number is given.
    bool insert(std::int32_t cdNumber) {
        if (cdNumber >= 0 && cdNumber < kDenseLimit) {
            const bool first = !dense[std::size_t(cdNumber)];
            dense[std::size_t(cdNumber)] = true;
            return first;
        }
        return others.insert(cdNumber).second;
    }

private:
    static constexpr std::int32_t kDenseLimit = 1 << 16;
    std::vector<bool> dense = std::vector<bool>(std::size_t(kDenseLimit));
    std::unordered_set<std::int32_t> others;
};

} // namespace

// The counts and labels of the records appended, added to the catalogue's at the end.
struct ZVDatabase::FileRead::Tally {
    explicit Tally(std::unordered_map<std::uint64_t, std::int64_t>& counts) : counter(counts) {}
    HeldCounter counter;
    LabelledCds labelledCds;
    std::vector<std::string> labels;
};

ZVDatabase::FileRead::FileRead(ZVDatabase& catalogue, int version, std::unique_ptr<TextSource> source)
    : catalogue(catalogue), tally(std::make_unique<Tally>(catalogue.heldCounts)) {
    catalogue.version = version;
    // Records of an earlier file must not refer to a file that goes now.
    for (ZVData& record : catalogue.records)
        record.ownAllTexts();
    catalogue.textSource = std::move(source);
}

ZVDatabase::FileRead::~FileRead() = default;

void ZVDatabase::FileRead::Reserve(std::size_t count) {
    catalogue.records.reserve(catalogue.records.size() + count);
}

std::string_view ZVDatabase::FileRead::Keep(std::string_view read) {
    return catalogue.shortTexts->keepUntilZero(read);
}

void ZVDatabase::FileRead::Append(const FileRecord& read) {
    ZVData record;
    record.cdNumber = read.cdNumber;
    record.category = read.category;
    record.sizeMb = read.sizeMb;
    record.memory = read.memory;
    record.disc = read.disc;
    const std::pair<ZVData::TextField, TextView> shortTexts[] = {{ZVData::kName, read.name},
                                                                 {ZVData::kSubject, read.subject},
                                                                 {ZVData::kPublisher, read.publisher},
                                                                 {ZVData::kOs, read.os}};
    for (const auto& [field, text] : shortTexts)
        if (text)
            record.referText(field, *text);
    const TextSource* source = catalogue.textSource.get();
    if (read.description)
        record.placeText(ZVData::kDescription, source, read.description->offset, read.description->size);
    if (read.script)
        record.placeText(ZVData::kScript, source, read.script->offset, read.script->size);
    catalogue.records.push_back(std::move(record));
    tally->counter.add(read.cdNumber, read.category);
    if (tally->labelledCds.insert(read.cdNumber))
        tally->labels.push_back(catalogue.records.back().CdLabel());
}

void ZVDatabase::FileRead::Finish() {
    tally->counter.flush();
    catalogue.AddCdLabels(tally->labels);
    tally->labels.clear();
}

void ZVDatabase::LoadFromFile(QIODevice& stream) {
    LoadFromFile(stream, QString());
}

void ZVDatabase::LoadFromFile(QIODevice& stream, const QString& name) {
    format::ReadCatalogueFile(*this, stream, name);
}

void ZVDatabase::SaveToFile(QIODevice& stream) const {
    format::WriteCatalogueFile(*this, stream);
}

void ZVDatabase::ExportToFile(QIODevice& stream) const {
    format::WriteTextExport(*this, stream);
}

void ZVDatabase::VisitTexts(std::span<const std::int32_t> positions, bool withScript,
                            const TextVisitor& visit) const {
    format::VisitTexts(*this, positions, withScript, visit);
}

bool ZVDatabase::ReadsTextsFrom(const QString& path) const {
    const HeldFile* held = textSource->heldFile();
    return held && held->isFileAt(path);
}

void ZVDatabase::ReadTextsFrom(QFile& copy) {
    const HeldFile* now = textSource->heldFile();
    if (!now)
        throw ZVError(
            QCoreApplication::translate("Catalogue", "The catalogue's texts were not read from a file"));
    std::optional<HeldFile> held = HeldFile::FromDescriptor(copy.handle(), copy.fileName());
    if (!held)
        throw ZVError(QCoreApplication::translate("Catalogue", "%1 is no regular file").arg(copy.fileName()));
    if (held->size() != now->size())
        throw ZVError(
            QCoreApplication::translate("Catalogue", "%1 is not a copy of %2: it holds %3 bytes, not %4")
                .arg(copy.fileName(), now->name())
                .arg(held->size())
                .arg(now->size()));
    // Its first and last bytes must be those of the file: a copy of another file of the same size
    // is refused, the bytes between are the copier's word.
    const std::size_t compared = std::size_t(std::min<std::uint64_t>(kComparedBytes, now->size()));
    std::vector<char> ours(compared);
    std::vector<char> theirs(compared);
    for (const std::uint64_t at : {std::uint64_t(0), now->size() - compared}) {
        now->readAt(at, ours.data(), compared);
        held->readAt(at, theirs.data(), compared);
        if (ours != theirs)
            throw ZVError(
                QCoreApplication::translate("Catalogue", "%1 is not a copy of %2: their bytes differ")
                    .arg(copy.fileName(), now->name()));
    }
    textSource->replaceFile(std::move(*held));
}

} // namespace zv
