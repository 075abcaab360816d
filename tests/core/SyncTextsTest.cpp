/*
 * Tests the texts about a clock synchronisation: the offset as a signed duration with
 * milliseconds, what became of the clock after an attempt, and the line shown when the system
 * keeps the clock.
 */
#include <gtest/gtest.h>

#include "core/SyncTexts.h"

using namespace dudi;

// Hours never fold into days, so three days read as 72 hours. Microseconds are rounded to
// milliseconds first, so 86399999.6 ms carries to 24:00:00.000. The 12-hour pattern drops the
// hour's leading zero but adds no AM/PM marker, and 13 stays 13.
TEST(OffsetText, ShowsTheOffsetAsADurationWithMilliseconds) {
    const LocaleFacts h24{};
    LocaleFacts h12;
    h12.longTimeFormat = "h:mm:ss AP";
    struct Case {
        const LocaleFacts& locale;
        std::int64_t offsetUs;
        const char* text;
    } cases[] = {
        {h24, 250'000, "Off: 00:00:00.250"},
        {h24, -75'004'000, "Off: - 00:01:15.004"},
        {h24, -45'000, "Off: - 00:00:00.045"},
        {h24, 0, "Off: 00:00:00.000"},
        {h24, 3'723'009'000, "Off: 01:02:03.009"},
        {h24, 86'400'000'000 + 1'500'000, "Off: 24:00:01.500"},      // a day kept
        {h24, -(3 * 86'400'000'000 + 7'000), "Off: - 72:00:00.007"}, // three days kept
        {h24, 86'399'999'600, "Off: 24:00:00.000"},                  // rounds up to a day
        {h12, -75'004'000, "Off: - 0:01:15.004"},
        {h12, 13 * 3'600'000'000LL + 99'000, "Off: 13:00:00.099"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offsetText(c.locale, c.offsetUs), c.text) << c.offsetUs;
}

// Exact halves go to the even millisecond: 1.5 and 2.5 ms both give 2. Negatives mirror positives,
// and anything past the half moves away from zero. offsetText uses the same rounding, so -3.5 ms
// shows as - 00:00:00.004.
TEST(OffsetText, HalfMillisecondsRoundToEven) {
    struct Case {
        std::int64_t us, ms;
    } cases[] = {{500, 0},     {1'500, 2},   {2'500, 2},   {2'501, 3},   {2'499, 2},      {-500, 0},
                 {-1'500, -2}, {-2'500, -2}, {-2'501, -3}, {-2'499, -2}, {999'500, 1'000}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEvenToMs(c.us), c.ms) << c.us;
    EXPECT_EQ(offsetText({}, 2'500), "Off: 00:00:00.002");
    EXPECT_EQ(offsetText({}, -3'500), "Off: - 00:00:00.004");
}

TEST(ClockFateText, SaysWhatBecameOfTheClock) {
    EXPECT_EQ(clockFateText(ClockFate::Set), "Clock set");
    EXPECT_EQ(clockFateText(ClockFate::NoPermission), "Clock not set: no permission");
    EXPECT_EQ(clockFateText(ClockFate::AutomaticSyncOn), "Kept by the system (NTP)");
    EXPECT_EQ(clockFateText(ClockFate::ServerUnsynchronised),
              "Clock not set: server unsynchronised");
    EXPECT_EQ(clockFateText(ClockFate::NoReply), "No reply: clock not set");
    EXPECT_EQ(clockFateText(ClockFate::NotSet, "no time service"),
              "Clock not set: no time service");
    EXPECT_EQ(clockFateText(ClockFate::Failed, "Host not found"), "Failed: Host not found");
    EXPECT_EQ(clockFateText(ClockFate::Waiting), "Asking the time server\u2026");
    EXPECT_EQ(clockFateText(ClockFate::Setting), "Setting the clock\u2026");
}

// The offset is shown in seconds with a sign and three decimals, rounding halves to even: 2.5 ms
// gives +0.002 and 3.5 ms gives +0.004. A false synchronised flag changes only the words in the
// brackets.
TEST(SyncTexts, KeptBySystemLineTellsTheOffsetInSeconds) {
    struct Case {
        bool synchronised;
        std::int64_t offsetUs;
        const char* text;
    } cases[] = {
        {true, 12'000, "Kept by the system (NTP); off by +0.012 s"},
        {true, 0, "Kept by the system (NTP); off by +0.000 s"},
        {true, -3'004'400, "Kept by the system (NTP); off by -3.004 s"},
        {true, 2'500, "Kept by the system (NTP); off by +0.002 s"},
        {true, 3'500, "Kept by the system (NTP); off by +0.004 s"},
        {true, -999'600, "Kept by the system (NTP); off by -1.000 s"},
        {false, 3'000'000, "Kept by the system (NTP, not yet synchronised); off by +3.000 s"},
        {true, 90'061'000'000, "Kept by the system (NTP); off by +90061.000 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptBySystemText(c.synchronised, c.offsetUs), c.text) << c.offsetUs;
}
