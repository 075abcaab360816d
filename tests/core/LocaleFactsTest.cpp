/*
 * Checks clockPattern, which cuts a locale's long time format down to its clock, and the
 * formatters that take a LocaleFacts: formatTimeOfDay, formatDuration and formatDate. clockPattern
 * drops the zone field together with its brackets or comma, and drops words before the clock or
 * after its last field. It turns the day period B into AP and falls back to HH:mm:ss when nothing
 * is left. Durations reuse that pattern, but drop the AM/PM marker and let hours run past 23 or
 * below zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LocaleFacts.h"

namespace dudi {
namespace {

struct PatternCase {
    const char* format; // a locale's long time format
    const char* clock;  // the clock the program renders with it
};

// Formats as the locale data has them: zone names in brackets, words before and after the
// clock, a day period, markers on either side.
constexpr PatternCase kPatterns[] = {
    {"HH:mm:ss t", "HH:mm:ss"},
    {"H:mm:ss (t)", "H:mm:ss"},
    {"APh:mm:ss [t]", "APh:mm:ss"},
    {"Bh:mm:ss [t]", "APh:mm:ss"},
    {"t APh:mm:ss", "APh:mm:ss"},
    {"h:mm:ss AP, t", "h:mm:ss AP"},
    {"HH:mm:ss, t", "HH:mm:ss"},
    {"H:mm:ss 'ch'. t", "H:mm:ss"},
    {"'Klock' H.mm:ss (t)", "H.mm:ss"},
    {"'kl'. HH:mm:ss t", "HH:mm:ss"},
    {"AP 'ga' h:mm:ss t", "AP h:mm:ss"},
    {"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min' ss"},
    {"h:mm:ss ap", "h:mm:ss ap"},
    {"HH:mm", "HH:mm"},
    {"t", "HH:mm:ss"},
    {"", "HH:mm:ss"},
};

TEST(LocaleFacts, ClockPatternKeepsTheClockAlone) {
    for (const PatternCase& c : kPatterns)
        EXPECT_EQ(clockPattern(c.format), c.clock) << c.format;
}

TEST(LocaleFacts, ZoneAndDayPeriodLeaveNoDebris) {
    LocaleFacts taiwan;
    taiwan.longTimeFormat = clockPattern("Bh:mm:ss [t]");
    taiwan.amDesignator = "\xE4\xB8\x8A\xE5\x8D\x88"; // morning
    taiwan.pmDesignator = "\xE4\xB8\x8B\xE5\x8D\x88"; // afternoon
    // 14:03:07 is 50587 seconds. The AP in "APh:mm:ss" becomes the pm designator with no blank,
    // because the pattern has none.
    EXPECT_EQ(formatTimeOfDay(taiwan, 14 * 3600 + 3 * 60 + 7), "\xE4\xB8\x8B\xE5\x8D\x88"
                                                               "2:03:07");
    LocaleFacts spain;
    spain.longTimeFormat = clockPattern("H:mm:ss (t)");
    // The bracketed zone leaves no stray bracket or blank behind.
    EXPECT_EQ(formatTimeOfDay(spain, 14 * 3600 + 3 * 60 + 7), "14:03:07");
}

// Long time formats as Qt has them for en_US, de_DE, ja_JP, the C locale and ko_KR.
constexpr const char* kUs = "h:mm:ss AP t";
constexpr const char* kGerman = "HH:mm:ss t";
constexpr const char* kJapanese = "H\xE6\x99\x82mm\xE5\x88\x86ss\xE7\xA7\x92 t";
constexpr const char* kC = "HH:mm:ss t";
constexpr const char* kKorean = "AP h\xEC\x8B\x9C m\xEB\xB6\x84 s\xEC\xB4\x88 t";

struct DurationCase {
    const char* format;
    long long seconds;
    const char* text;
};

// h and H do not pad while HH pads to two digits, and the sign goes before the hours, so -75
// seconds reads -0:01:15. A pattern without seconds drops them rather than rounding: 30:00:59
// shows as 30:00.
constexpr DurationCase kDurations[] = {
    {kUs, 0, "0:00:00"},
    {kUs, 59, "0:00:59"},
    {kUs, 600, "0:10:00"},
    {kUs, 86399, "23:59:59"},
    {kUs, 86400, "24:00:00"},
    {kUs, 30LL * 3600, "30:00:00"},
    {kUs, -75, "-0:01:15"},
    {kUs, -30LL * 3600, "-30:00:00"},
    {kGerman, 0, "00:00:00"},
    {kGerman, 59, "00:00:59"},
    {kGerman, 600, "00:10:00"},
    {kGerman, 86399, "23:59:59"},
    {kGerman, 86400, "24:00:00"},
    {kGerman, 30LL * 3600, "30:00:00"},
    {kGerman, -75, "-00:01:15"},
    {kGerman, -30LL * 3600, "-30:00:00"},
    {kJapanese, 0,
     "0\xE6\x99\x82"
     "00\xE5\x88\x86"
     "00"},
    {kJapanese, 59,
     "0\xE6\x99\x82"
     "00\xE5\x88\x86"
     "59"},
    {kJapanese, 600,
     "0\xE6\x99\x82"
     "10\xE5\x88\x86"
     "00"},
    {kJapanese, 86399,
     "23\xE6\x99\x82"
     "59\xE5\x88\x86"
     "59"},
    {kJapanese, 86400,
     "24\xE6\x99\x82"
     "00\xE5\x88\x86"
     "00"},
    {kJapanese, 30LL * 3600,
     "30\xE6\x99\x82"
     "00\xE5\x88\x86"
     "00"},
    {kJapanese, -75,
     "-0\xE6\x99\x82"
     "01\xE5\x88\x86"
     "15"},
    {kJapanese, -30LL * 3600,
     "-30\xE6\x99\x82"
     "00\xE5\x88\x86"
     "00"},
    {kC, 0, "00:00:00"},
    {kC, 59, "00:00:59"},
    {kC, 600, "00:10:00"},
    {kC, 86399, "23:59:59"},
    {kC, 86400, "24:00:00"},
    {kC, 30LL * 3600, "30:00:00"},
    {kC, -75, "-00:01:15"},
    {kC, -30LL * 3600, "-30:00:00"},
    // The marker before the clock goes with its blank.
    {kKorean, 600, "0\xEC\x8B\x9C 10\xEB\xB6\x84 0"},
    {kKorean, 30 * 3600 + 61, "30\xEC\x8B\x9C 1\xEB\xB6\x84 1"},
    // Words around the fields stay, quoted as the format quotes them.
    {"HH 'h' mm 'min' ss 's'", 30 * 3600 + 5 * 60, "30 h 05 min 00"},
    {"'kl'. HH:mm:ss t", 610, "00:10:10"},
    // A format without seconds shows none.
    {"h:mm AP", 30 * 3600 + 59, "30:00"},
    {"", 3661, "01:01:01"},
    {kGerman, -9223372036854775807LL - 1, "-2562047788015215:30:08"},
};

TEST(LocaleFacts, DurationsKeepHoursPastADayAndNoMarker) {
    // The INT64_MIN case has a magnitude of 9223372036854775808 seconds, which has no positive
    // long long. That is 2562047788015215 hours plus 1808 seconds, or 30:08.
    for (const DurationCase& c : kDurations) {
        LocaleFacts locale;
        locale.longTimeFormat = clockPattern(c.format);
        // With amDesignator set, an AP left in the pattern would show in the text, and none of the
        // expected texts has one.
        locale.amDesignator = "AM";
        EXPECT_EQ(formatDuration(locale, c.seconds), c.text) << c.format << " " << c.seconds;
    }
}

TEST(LocaleFacts, DurationsBelowADayMatchTheTimeOfDayWithLeadingZeros) {
    for (const char* format : {kGerman, "HH.mm.ss", "HH 'h' mm 'min' ss"}) {
        LocaleFacts locale;
        locale.longTimeFormat = clockPattern(format);
        // Every second of the day is checked, for patterns whose hours are zero-padded.
        for (long long s = 0; s < 86400; ++s)
            ASSERT_EQ(formatDuration(locale, s), formatTimeOfDay(locale, s)) << format << " " << s;
    }
}

// A default LocaleFacts gives English month and day names. 2026-12-03 is a Thursday, and the leap
// day 2024-02-29 checks the weekday count through February.
TEST(LocaleFacts, DatesWithNamesOfMonthsAndDays) {
    LocaleFacts c;
    c.shortDateFormat = "d MMM yyyy";
    EXPECT_EQ(formatDate(c, 2026, 12, 3), "3 Dec 2026");
    c.shortDateFormat = "dddd, d MMMM yy";
    EXPECT_EQ(formatDate(c, 2026, 12, 3), "Thursday, 3 December 26");
    c.shortDateFormat = "ddd dd.MM.";
    EXPECT_EQ(formatDate(c, 2024, 2, 29), "Thu 29.02.");
    EXPECT_EQ(formatDate(c, 2000, 1, 2), "Sun 02.01.");
    EXPECT_EQ(formatDate(c, 2026, 3, 2), "Mon 02.03.");
}

} // namespace
} // namespace dudi
