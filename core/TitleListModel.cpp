#include "TitleListModel.h"

#include "BrowsingState.h"
#include "CatalogueDocument.h"

#include "catalogue/Database.h"
#include "platform/CodePage.h"

namespace zv {

TitleListModel::TitleListModel(const CatalogueDocument& document, const BrowsingState& state, QObject* parent)
    : QAbstractListModel(parent), document(document), state(state) {
    // Every change of the rows is one reset, begun and ended by the state itself.
    connect(&state, &BrowsingState::rowsAboutToChange, this, &TitleListModel::beginResetModel);
    connect(&state, &BrowsingState::rowsChanged, this, [this] {
        endResetModel();
        emit rowsReset();
    });
    // The rows past the first screen's records get their names where they stand.
    connect(&state, &BrowsingState::rowsFilledIn, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
    });
}

std::int32_t TitleListModel::recordAt(int row) const {
    return state.recordAt(row);
}

int TitleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(state.rowCount());
}

QVariant TitleListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.column() != 0)
        return {};
    // Painting never waits: a row past the first screen's records is blank until the rest is read.
    const std::int32_t record = state.knownRecordAt(index.row());
    if (record < 0)
        return QString();
    return codepage::decode(document.readSoFar().GetItem(record).GetName().value_or(std::string_view()));
}

} // namespace zv
