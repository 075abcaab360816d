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
    EXPECT_EQ(formatTimeOfDay(taiwan, 14 * 3600 + 3 * 60 + 7), "\xE4\xB8\x8B\xE5\x8D\x88"
                                                               "2:03:07");
    LocaleFacts spain;
    spain.longTimeFormat = clockPattern("H:mm:ss (t)");
    EXPECT_EQ(formatTimeOfDay(spain, 14 * 3600 + 3 * 60 + 7), "14:03:07");
}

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
