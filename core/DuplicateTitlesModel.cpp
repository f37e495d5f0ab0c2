#include "DuplicateTitlesModel.h"

#include "CatalogueDocument.h"
#include "CategoryText.h"

#include "catalogue/Database.h"
#include "platform/CodePage.h"
#include <QCoreApplication>

namespace zv {

DuplicateTitlesModel::DuplicateTitlesModel(const CatalogueDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document(document) {
    compute();
    // Nothing of the catalogue that goes is read after this.
    connect(&document, &CatalogueDocument::aboutToReplace, this, [this] {
        beginResetModel();
        places.clear();
        names = 0;
    });
    connect(&document, &CatalogueDocument::replaced, this, [this] {
        compute();
        endResetModel();
    });
}

void DuplicateTitlesModel::compute() {
    const std::vector<DuplicateName> duplicates = FindDuplicateNames(document.catalogue());
    places.clear();
    for (const DuplicateName& duplicate : duplicates)
        places.insert(places.end(), duplicate.places.begin(), duplicate.places.end());
    names = duplicates.size();
}

std::int32_t DuplicateTitlesModel::recordAt(int row) const {
    if (row < 0 || std::size_t(row) >= places.size())
        return -1;
    const std::int32_t record = places[std::size_t(row)].position;
    return record >= 0 && record < document.catalogue().GetCount() ? record : -1;
}

int DuplicateTitlesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(places.size());
}

int DuplicateTitlesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DuplicateTitlesModel::data(const QModelIndex& index, int role) const {
    const std::int32_t record = recordAt(index.row());
    if (!index.isValid() || record < 0)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == Cd)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const ZVData& title = document.catalogue().GetItem(record);
    switch (index.column()) {
    case Title:
        // Decoded as the title list decodes it.
        return codepage::decode(title.GetName().value_or(std::string_view()));
    case Cd:
        return title.GetCdNumber();
    case Type:
        return CategoryText(title.GetCategory());
    default:
        return {};
    }
}

QVariant DuplicateTitlesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Title:
        return QCoreApplication::translate("DuplicateTitlesModel", "Title");
    case Cd:
        return QCoreApplication::translate("DuplicateTitlesModel", "CD");
    case Type:
        return QCoreApplication::translate("DuplicateTitlesModel", "Type");
    default:
        return {};
    }
}

} // namespace zv
