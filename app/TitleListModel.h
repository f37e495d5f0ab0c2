#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

namespace zv {

class CatalogueDocument;

// The rows of the title list: row r shows the name of the record at rows()[r] in the document's
// catalogue. Names are decoded only when a row is painted, so a rebuild costs one model reset
// whatever the row count.
class TitleListModel : public QAbstractListModel {
public:
    // The document must outlive the model; its replaced catalogue empties the rows.
    explicit TitleListModel(const CatalogueDocument& document, QObject* parent = nullptr);

    // Returns the rows shown before, whose memory the next rows may use again.
    std::vector<std::int32_t> setRows(std::vector<std::int32_t> rows);
    const std::vector<std::int32_t>& rows() const { return shownRows; }

    // The record index shown in a row, or -1 outside the rows.
    std::int32_t recordAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const CatalogueDocument& document;
    std::vector<std::int32_t> shownRows;
};

} // namespace zv
