/*
 * Copies a QLocale's formats, decimal separator, AM and PM texts and month and day names into
 * LocaleFacts, each converted to std::string.
 */
#include "platform/SystemLocale.h"

namespace dudi {

LocaleFacts localeFactsOf(const QLocale& locale) {
    LocaleFacts facts;
    // Only the long time format goes through clockPattern; the short date format is kept as Qt
    // gives it.
    facts.longTimeFormat = clockPattern(locale.timeFormat(QLocale::LongFormat).toStdString());
    facts.shortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
    facts.decimalSeparator = locale.decimalPoint().toStdString();
    facts.amDesignator = locale.amText().toStdString();
    facts.pmDesignator = locale.pmText().toStdString();
    // Qt numbers months 1 to 12 and days 1 (Monday) to 7, so index m - 1 puts January and Monday
    // in slot 0.
    for (int m = 1; m <= 12; ++m) {
        const auto at = static_cast<std::size_t>(m - 1);
        facts.shortMonthNames[at] = locale.monthName(m, QLocale::ShortFormat).toStdString();
        facts.longMonthNames[at] = locale.monthName(m, QLocale::LongFormat).toStdString();
    }
    for (int d = 1; d <= 7; ++d) {
        const auto at = static_cast<std::size_t>(d - 1);
        facts.shortDayNames[at] = locale.dayName(d, QLocale::ShortFormat).toStdString();
        facts.longDayNames[at] = locale.dayName(d, QLocale::LongFormat).toStdString();
    }
    return facts;
}

LocaleFacts systemLocaleFacts() {
    return localeFactsOf(QLocale::system());
}

} // namespace dudi
