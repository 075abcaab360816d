#pragma once
// The user's regional settings as plain data, and the renderings made with them.

#include <array>
#include <string>
#include <string_view>

namespace dudi {

/// Formats use Qt's pattern letters: h/hh hour (12-hour when a marker is in the pattern),
/// H/HH hour 0..23, m/mm, s/ss, AP/A or ap/a the marker; d/dd day, ddd/dddd its name, M/MM
/// month, MMM/MMMM its name, yy/yyyy; text in single quotes is literal ('' is a quote). Any
/// other character is copied as it stands.
struct LocaleFacts {
    std::string longTimeFormat = "HH:mm:ss";
    std::string shortDateFormat = "yyyy-MM-dd";
    std::string decimalSeparator = ".";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    /// Monday first.
    std::array<std::string, 7> shortDayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::array<std::string, 7> longDayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
};

/// The clock alone out of a locale's long time format: the hours, minutes and seconds with
/// the separators between them, and the morning/afternoon marker before or after them. A
/// time-zone name and text around the clock ("(t)", "[t]", "'kl'.", "'Klock'") go, and a
/// flexible day period (B) stands in as the marker where there is no other. A format without
/// hours and minutes gives "HH:mm:ss".
std::string clockPattern(std::string_view longTimeFormat);

/// A time of day (seconds since midnight, taken modulo one day) in the long time format.
std::string formatTimeOfDay(const LocaleFacts& locale, long long secondsOfDay);

/// A span of time written with the clock of the long time format: hours counted on past a
/// day, no morning/afternoon marker, a minus sign before a negative span. Below one day a
/// 24-hour format gives the same text as formatTimeOfDay.
std::string formatDuration(const LocaleFacts& locale, long long seconds);

/// A calendar date in the short date format.
std::string formatDate(const LocaleFacts& locale, int year, int month, int day);

} // namespace dudi
