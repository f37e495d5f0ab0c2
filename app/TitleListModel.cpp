#include "TitleListModel.h"

#include "widgets/DisplayText.h"

#include <algorithm>

namespace zv {

void TitleListModel::reset(const ZVDatabase* newDatabase, const std::vector<std::int32_t>* newListIndex,
                           std::int32_t newRows) {
    beginResetModel();
    database = newDatabase;
    listIndex = newListIndex;
    // The rows can never outnumber the entries they are read from.
    const std::size_t available = newListIndex ? newListIndex->size() : 0;
    rows =
        newDatabase && newRows > 0 ? std::int32_t(std::min<std::size_t>(std::size_t(newRows), available)) : 0;
    endResetModel();
}

void TitleListModel::clear() {
    reset(nullptr, nullptr, 0);
}

std::int32_t TitleListModel::recordAt(int row) const {
    if (row < 0 || row >= rows)
        return -1;
    const std::int32_t record = (*listIndex)[std::size_t(row)];
    return record >= 0 && record < database->GetCount() ? record : -1;
}

int TitleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

QVariant TitleListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.column() != 0)
        return {};
    const std::int32_t record = recordAt(index.row());
    if (record < 0)
        return {};
    return displayText(database->GetItem(record).GetName());
}

} // namespace zv
