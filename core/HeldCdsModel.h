#pragma once

#include "catalogue/CdOverview.h"

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>

namespace zv {

class CatalogueDocument;

// The CDs of the series the open catalogue holds, one row each in number order: the number, the
// titles per category and their total. Computed when made and again each time the catalogue is
// replaced, within one model reset.
class HeldCdsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Cd, Applications, Games, Various, Other, Total, ColumnCount };

    // Past this many ranges the missing numbers are counted, not written out.
    static constexpr std::size_t kMostMissingShown = 1000;

    // The document must outlive the model.
    explicit HeldCdsModel(const CatalogueDocument& document, QObject* parent = nullptr);

    // The CD number of a row; none outside the rows.
    std::optional<std::int32_t> cdAt(int row) const;
    // The numbers absent between the lowest and the highest CD held: "4-6, 8-9, 11", or "none".
    QString missingText() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CatalogueDocument& document;
    CdOverview overview;
};

} // namespace zv
