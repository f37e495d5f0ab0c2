#pragma once

#include "catalogue/DuplicateNames.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace zv {

class CatalogueDocument;

// The names of the open catalogue that are on more than one CD: one row for each CD a name is
// on, its first title there, so that each row leads to one title. Names in name order, each
// name's CDs in number order. Computed when made and again each time the catalogue is replaced,
// within one model reset.
class DuplicateTitlesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Title, Cd, Type, ColumnCount };

    // The document must outlive the model.
    explicit DuplicateTitlesModel(const CatalogueDocument& document, QObject* parent = nullptr);

    // How many names are on several CDs.
    std::size_t nameCount() const { return names; }
    // The record index of a row's title, or -1 outside the rows.
    std::int32_t recordAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void compute();

    const CatalogueDocument& document;
    std::vector<NamePlace> places;
    std::size_t names = 0;
};

} // namespace zv
