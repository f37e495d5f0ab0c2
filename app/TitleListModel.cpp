#include "TitleListModel.h"

#include "core/CatalogueDocument.h"
#include "widgets/DisplayText.h"

namespace zv {

TitleListModel::TitleListModel(const CatalogueDocument& document, QObject* parent)
    : QAbstractListModel(parent), document(document) {
    // The rows name records of the catalogue that went.
    connect(&document, &CatalogueDocument::replaced, this, [this] { setRows({}); });
}

std::vector<std::int32_t> TitleListModel::setRows(std::vector<std::int32_t> rows) {
    beginResetModel();
    // After the swap the parameter holds the old rows, which are handed back.
    shownRows.swap(rows);
    endResetModel();
    return rows;
}

std::int32_t TitleListModel::recordAt(int row) const {
    if (row < 0 || std::size_t(row) >= shownRows.size())
        return -1;
    const std::int32_t record = shownRows[std::size_t(row)];
    // An index beyond the catalogue also gives -1: record 12 of 10 does, and data() then returns
    // an empty value.
    return record >= 0 && record < document.catalogue().GetCount() ? record : -1;
}

int TitleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shownRows.size());
}

QVariant TitleListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.column() != 0)
        return {};
    const std::int32_t record = recordAt(index.row());
    if (record < 0)
        return {};
    return displayText(document.catalogue().GetItem(record).GetName());
}

} // namespace zv
