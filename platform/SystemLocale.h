#pragma once
// The user's regional settings.

#include <QLocale>

#include "core/LocaleFacts.h"

namespace dudi {

/// Long time format (the clock alone, without a zone name) and short date format, decimal
/// separator, markers and the names of months and days of a locale.
LocaleFacts localeFactsOf(const QLocale& locale);

/// The same of the user's locale.
LocaleFacts systemLocaleFacts();

} // namespace dudi
