#pragma once
// Loading an alliance-funds file from disk: read in large blocks, summed as it streams by, so
// that memory follows the number of members and not the size of the file.

#include <QString>

#include <vector>

#include "core/FundReading.h"

namespace dudi {

struct FundFileLoad {
    /// False when the file could not be opened; then nothing was read.
    bool opened = false;
    /// Why the file could not be opened, as the system says it.
    QString openError;
    /// The members in the order they first appear in the file.
    std::vector<FundRow> rows;
    FundLoadReport report;
};

FundFileLoad loadFundFile(const QString& path);

} // namespace dudi
