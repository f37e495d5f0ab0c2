#pragma once

#include <QAbstractListModel>
#include <cstdint>

namespace zv {

class BrowsingState;
class CatalogueDocument;

// The rows of the title list: row r shows the name of the record the browsing state lists in
// row r. Names are decoded only when a row is painted, so a rebuild costs one model reset
// whatever the row count. Right after a start from a kept index, a row past the first screen's
// records is blank until the rest is read, then every row changes in place.
class TitleListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The document and the state must outlive the model.
    TitleListModel(const CatalogueDocument& document, const BrowsingState& state, QObject* parent = nullptr);

    // The record index shown in a row, or -1 outside the rows.
    std::int32_t recordAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // After each reset, once every view of the model has taken it: a row may be selected now.
    void rowsReset();

private:
    const CatalogueDocument& document;
    const BrowsingState& state;
};

} // namespace zv
