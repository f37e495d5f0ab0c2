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
}

std::int32_t TitleListModel::recordAt(int row) const {
    return state.recordAt(row);
}

int TitleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(state.rows().size());
}

QVariant TitleListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.column() != 0)
        return {};
    const std::int32_t record = recordAt(index.row());
    if (record < 0)
        return {};
    return codepage::decode(document.catalogue().GetItem(record).GetName().value_or(std::string_view()));
}

} // namespace zv
