#pragma once
// The fund window's table: one row per member, name and net amount, under a blank header.

#include <QAbstractTableModel>

#include <span>
#include <vector>

#include "core/FundOrder.h"

namespace dudi {

class FundTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FundTableModel(QObject* parent = nullptr);

    /// Replaces the table by the rows of a load; the empty row shown before the first load
    /// goes with it.
    void setRows(std::vector<FundRow> rows);
    /// Reorders the rows; the current cell stays where it is on screen.
    bool sort(std::span<const int> keys, bool numeric, NameOrder& order);
    const std::vector<FundRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FundRow> m_rows;
    bool m_emptyRow = true;
};

} // namespace dudi
