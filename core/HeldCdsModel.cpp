#include "HeldCdsModel.h"

#include "CatalogueDocument.h"

#include <QCoreApplication>
#include <QStringList>

namespace zv {

namespace {

QString rangeText(const CdRange& range) {
    if (range.first == range.last)
        return QString::number(range.first);
    return QStringLiteral("%1-%2").arg(range.first).arg(range.last);
}

} // namespace

HeldCdsModel::HeldCdsModel(const CatalogueDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document(document), overview(OverviewOfCds(document.catalogue())) {
    // Nothing of the catalogue that goes is read after this.
    connect(&document, &CatalogueDocument::aboutToReplace, this, [this] {
        beginResetModel();
        overview = {};
    });
    connect(&document, &CatalogueDocument::replaced, this, [this] {
        overview = OverviewOfCds(this->document.catalogue());
        endResetModel();
    });
}

std::optional<std::int32_t> HeldCdsModel::cdAt(int row) const {
    if (row < 0 || std::size_t(row) >= overview.held.size())
        return std::nullopt;
    return overview.held[std::size_t(row)].cdNumber;
}

QString HeldCdsModel::missingText() const {
    if (overview.missing.empty())
        return QCoreApplication::translate("HeldCdsModel", "none");
    QStringList ranges;
    const std::size_t shown = std::min(overview.missing.size(), kMostMissingShown);
    for (std::size_t i = 0; i < shown; ++i)
        ranges << rangeText(overview.missing[i]);
    QString text = ranges.join(QStringLiteral(", "));
    if (shown < overview.missing.size())
        text +=
            QCoreApplication::translate("HeldCdsModel", " and %1 more").arg(overview.missing.size() - shown);
    return text;
}

int HeldCdsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(overview.held.size());
}

int HeldCdsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HeldCdsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= overview.held.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const CdTitles& cd = overview.held[std::size_t(index.row())];
    switch (index.column()) {
    case Cd:
        return cd.cdNumber;
    case Total:
        return qint64(cd.total);
    default:
        return qint64(cd.byCategory[std::size_t(index.column() - Applications)]);
    }
}

QVariant HeldCdsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Cd:
        return QCoreApplication::translate("HeldCdsModel", "CD");
    case Applications:
        return QCoreApplication::translate("HeldCdsModel", "Applications");
    case Games:
        return QCoreApplication::translate("HeldCdsModel", "Games");
    case Various:
        return QCoreApplication::translate("HeldCdsModel", "Various");
    case Other:
        return QCoreApplication::translate("HeldCdsModel", "Other");
    case Total:
        return QCoreApplication::translate("HeldCdsModel", "Total");
    default:
        return {};
    }
}

} // namespace zv
