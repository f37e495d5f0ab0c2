#pragma once

#include "catalogue/Database.h"

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

namespace zv {

// The rows of the title list: row r shows the name of record listIndex[r]. Names are decoded
// only when a row is painted, so a rebuild costs one model reset whatever the row count.
class TitleListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The model reads database and listIndex until the next reset; both must outlive it.
    void reset(const ZVDatabase* database, const std::vector<std::int32_t>* listIndex, std::int32_t rows);
    void clear();

    // The record index shown in a row, or -1 outside the rows.
    std::int32_t recordAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const ZVDatabase* database = nullptr;
    const std::vector<std::int32_t>* listIndex = nullptr;
    std::int32_t rows = 0;
};

} // namespace zv
