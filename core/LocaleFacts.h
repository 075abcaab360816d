#pragma once
// The user's regional settings as plain data, and the renderings made with them.

#include <string>

namespace dudi {

/// Formats use Qt's pattern letters: h/hh hour (12-hour when a marker is in the pattern),
/// H/HH hour 0..23, m/mm, s/ss, AP/A or ap/a the marker; d/dd, M/MM, yy/yyyy; text in
/// single quotes is literal ('' is a quote). Any other character is copied as it stands.
struct LocaleFacts {
    std::string longTimeFormat = "HH:mm:ss";
    std::string shortDateFormat = "yyyy-MM-dd";
    std::string decimalSeparator = ".";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
};

/// A time of day (seconds since midnight, taken modulo one day) in the long time format.
std::string formatTimeOfDay(const LocaleFacts& locale, long long secondsOfDay);

/// A calendar date in the short date format.
std::string formatDate(const LocaleFacts& locale, int year, int month, int day);

} // namespace dudi
