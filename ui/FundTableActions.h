#pragma once
// What the fund window's table offers besides its own look: the rows as CSV text, for the
// clipboard and for a file, in the words and bytes of the command line's table.

#include <QString>

#include <string>
#include <vector>

#include "core/FundSums.h"

class QTableView;

namespace dudi {

/// The rows whose cells are selected in view, top down.
std::vector<FundRow> selectedRows(const QTableView& view, const std::vector<FundRow>& rows);

/// The rows as `dudiraridav --funds` prints them, for the clipboard: names as the table shows
/// them (decodeName), so that a name in the Western code page pastes as its letters.
QString csvForClipboard(const std::vector<FundRow>& rows);

} // namespace dudi
