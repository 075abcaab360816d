/*
 * Presents fund rows to a table view, with names decoded and net amounts right-aligned. setRows
 * resets the whole model, while sort reorders the rows in place between layout signals.
 */
#include "ui/FundTableModel.h"

#include "platform/NameCollation.h"

namespace dudi {

FundTableModel::FundTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void FundTableModel::setRows(std::vector<FundRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // New rows drop the extra empty row that rowCount may count.
    m_emptyRow = false;
    endResetModel();
}

bool FundTableModel::sort(std::span<const int> keys, bool numeric, NameOrder& order) {
    emit layoutAboutToBeChanged();
    // The layout signals go out whether or not SortRows sorted anything.
    const bool sorted = SortRows(m_rows, keys, numeric, order);
    emit layoutChanged();
    return sorted;
}

int FundTableModel::rowCount(const QModelIndex& parent) const {
    // A table row has no children. The empty row, when set, counts one past the data, so 3 rows
    // give 4.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size()) + (m_emptyRow ? 1 : 0);
}

int FundTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFundColumns;
}

QVariant FundTableModel::data(const QModelIndex& index, int role) const {
    // The empty row, at index m_rows.size(), and any row past it show nothing.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    const FundRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const bool amount = index.column() == kNetColumn;
    switch (role) {
    case Qt::DisplayRole:
        return amount ? QString::number(row.net) : decodeName(row.name);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (amount ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant FundTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Captions name the columns for every player, a screen reader's included.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return section == kNameColumn ? QStringLiteral("Member") : QStringLiteral("Net");
    // Vertical headers get an empty caption, so rows show no numbers.
    if (role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace dudi
