#pragma once
// What a load of the alliance-funds file tells the user: how much was read and what was not.

#include <QLocale>
#include <QString>

#include "core/FundReading.h"

namespace dudi {

/// "3 damaged lines skipped (first: line 1 207)", or empty when no line was skipped.
QString damageText(const FundLoadReport& report, const QLocale& locale);

/// "reading stopped at line 12: Input/output error", or empty when the whole file was read.
QString stopText(const FundLoadReport& report, const QLocale& locale);

/// "Loaded 48 210 payments of 312 members", then the damage and the stop, if any.
QString loadSummary(const FundLoadReport& report, const QLocale& locale);

} // namespace dudi
