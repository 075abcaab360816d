/*
 * Turns a table view's selection into fund rows, and fund rows into CSV text for the clipboard
 * with names decoded first.
 */
#include "ui/FundTableActions.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <set>

#include "core/FundTableText.h"
#include "platform/NameCollation.h"

namespace dudi {

std::vector<FundRow> selectedRows(const QTableView& view, const std::vector<FundRow>& rows) {
    // A set merges the row numbers of several selected cells in one row and keeps them ascending,
    // which gives top-down order; indexes outside rows are skipped.
    std::set<int> chosen;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        if (index.row() >= 0 && static_cast<std::size_t>(index.row()) < rows.size())
            chosen.insert(index.row());
    std::vector<FundRow> selected;
    selected.reserve(chosen.size());
    for (const int row : chosen)
        selected.push_back(rows[static_cast<std::size_t>(row)]);
    return selected;
}

QString csvForClipboard(const std::vector<FundRow>& rows) {
    std::vector<FundRow> shown;
    shown.reserve(rows.size());
    for (const FundRow& row : rows)
        shown.push_back({decodeName(row.name).toStdString(), row.net});
    return QString::fromStdString(fundTableCsv(shown));
}

} // namespace dudi
