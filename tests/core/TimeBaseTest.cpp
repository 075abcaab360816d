/*
 * Tests the time base behind the countdowns: timetext, time-of-day parsing, tick schedules, the
 * game-time correction, colours, the nearest alarm and the zone bias. atUtc feeds computeCycle a
 * local time on a fixed day, in a zone with bias -60. So a case states only a UTC time of day, and
 * computeCycle's readout is checked text by text.
 */
#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/BarCycle.h"
#include "core/TimeBase.h"

using namespace dudi;

namespace {

constexpr std::int64_t hms(int h, int m, int s, int ms = 0) {
    return ((std::int64_t{h} * 60 + m) * 60 + s) * 1000 + ms;
}

// A local instant on 2026-12-12 (days since the epoch), so the arithmetic runs on real values.
constexpr std::int64_t kDay = 20434LL * 86400 * 1000;

// Value-initialised settings with no setDefaults call, so every member keeps the type's own
// initial value.
TClockSettings defaults() {
    return TClockSettings{};
}

// The cycle at a UTC time of day, in a zone one hour east of Greenwich.
CycleReadout atUtc(std::int64_t utcOfDay, const TClockSettings& settings = defaults()) {
    // Local time is UTC plus one hour, matching bias -60 minutes.
    return computeCycle(kDay + utcOfDay + hms(1, 0, 0), -60, settings);
}

} // namespace

// timetext rounds to the nearest second with halves going up, drops whole days and wraps
// negatives. So 23:59:59.600 becomes 00:00:00 and -1000 ms becomes 23:59:59.
TEST(TimeText, RoundsCarriesAndWraps) {
    struct Case {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {hms(23, 59, 59, 600), "00:00:00"}, {hms(13, 5, 7, 400), "13:05:07"},
        {hms(13, 5, 7, 600), "13:05:08"},   {hms(0, 59, 59, 500), "01:00:00"},
        {hms(0, 0, 1), "00:00:01"},         {hms(6, 0, 0), "06:00:00"},
        {kDay + hms(9, 8, 7), "09:08:07"},  {-1000, "23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timetext(c.ms), c.text) << c.ms;
}

// Accepts hours 0 to 23 with one or two digits, and minutes and seconds below 60, with the seconds
// optional; the result is in seconds, so 01:30 gives 5400. Trailing text, a sign, four fields and
// empty fields give no value. timeOfDaySeconds throws ConvertError instead.
TEST(TimeOfDay, ReadsOnlyTimesOfTheDay) {
    EXPECT_EQ(parseTimeOfDay("00:00:00"), 0);
    EXPECT_EQ(parseTimeOfDay("1:00:00"), 3600);
    EXPECT_EQ(parseTimeOfDay("01:30"), 5400);
    EXPECT_EQ(parseTimeOfDay("23:59:59"), 86399);
    for (const char* bad : {"25:00:00", "24:00:00", "00:60:00", "00:00:60", "abc", "", "1",
                            "1:", "1:2:3:4", "-1:00:00", "01:00:00x", "1::00", "123:00"})
        EXPECT_FALSE(parseTimeOfDay(bad).has_value()) << bad;
    EXPECT_THROW(timeOfDaySeconds("letters"), ConvertError);
}

// At 1:25:00 the building countdown reads 06:00:00, not zero, because a tick falling exactly now
// counts a whole period ahead.
TEST(TickSchedule, CountdownsAtKnownTimes) {
    struct Case {
        std::int64_t utc;
        std::array<const char*, kTickKinds>
            texts; // AP, building, planet, starbase, E-matter, monster
    } cases[] = {
        {hms(12, 0, 0), {"00:06:00", "01:25:00", "02:25:00", "00:25:00", "00:31:00", "00:08:00"}},
        {hms(1, 24, 59), {"00:05:01", "00:00:01", "01:00:01", "02:00:01", "00:06:01", "00:01:01"}},
        {hms(1, 25, 0), {"00:05:00", "06:00:00", "01:00:00", "02:00:00", "00:06:00", "00:01:00"}},
        {hms(13, 24, 30), {"00:05:30", "00:00:30", "01:00:30", "02:00:30", "00:06:30", "00:01:30"}},
    };
    for (const Case& c : cases) {
        const CycleReadout r = atUtc(c.utc);
        for (std::size_t k = 0; k < kTickKinds; ++k)
            EXPECT_EQ(r.texts[k], c.texts[k]) << timetext(c.utc) << " kind " << k;
    }
}

// Steps of 7 s over two days visit many phases of each period. Monster is bounded by 540 s rather
// than by schedule.period.
TEST(TickSchedule, CountdownsStayWithinOneToPeriod) {
    for (std::int64_t s = 0; s < std::int64_t{2} * 86400; s += 7) {
        const std::int64_t game = kDay + s * 1000;
        for (const TickSchedule& schedule : tickSchedules()) {
            const int left = countdown(schedule.kind, game);
            const int period = schedule.kind == TickKind::Monster ? 540 : schedule.period;
            ASSERT_GE(left, 1);
            ASSERT_LE(left, period);
        }
    }
}

// The monster interval is shorter near the end of the hour. From 53:00 the next tick is 6 minutes
// away at 59:00, while from 59:00, 8:00 and 44:00 it is 9 minutes away.
TEST(TickSchedule, MonsterAroundTheEndOfTheGameHour) {
    // Game time is UTC minus one hour; these are minutes of the game hour.
    struct Case {
        int minute, second;
        const char* text;
    } cases[] = {
        {52, 59, "00:00:01"}, {53, 0, "00:06:00"}, {53, 1, "00:05:59"}, {58, 59, "00:00:01"},
        {59, 0, "00:09:00"},  {7, 59, "00:00:01"}, {8, 0, "00:09:00"},  {44, 0, "00:09:00"},
    };
    for (const Case& c : cases) {
        const CycleReadout r = atUtc(hms(15, c.minute, c.second));
        EXPECT_EQ(r.texts[5], c.text) << c.minute << ":" << c.second;
    }
}

// dstoffset shifts game time by its value, and negoff makes the shift a subtraction. localText and
// utcText still show the real clock.
TEST(GameTime, CorrectionShiftsOnlyTheCountdowns) {
    TClockSettings plus = defaults();
    plus.dstoffset = "01:00:00";
    TClockSettings minus = plus;
    minus.negoff = true;

    const CycleReadout base = atUtc(hms(12, 0, 0));
    const CycleReadout added = atUtc(hms(12, 0, 0), plus);
    const CycleReadout subtracted = atUtc(hms(12, 0, 0), minus);
    // Adding one hour makes the game time equal to UTC: the building tick at 13:25 game time is
    // 01:25 away from 12:00; subtracting makes it UTC minus two hours.
    EXPECT_EQ(added.texts[1], "00:25:00");
    EXPECT_EQ(subtracted.texts[1], "02:25:00");
    EXPECT_EQ(base.texts[1], "01:25:00");
    for (const CycleReadout* r : {&added, &subtracted}) {
        EXPECT_EQ(r->localText, "13:00:00");
        EXPECT_EQ(r->utcText, "12:00:00");
        EXPECT_FALSE(r->offsetError);
    }
}

// Each unreadable offset leaves an error text starting with the ConvertError prefix, and the
// countdowns match those with no correction.
TEST(GameTime, UnreadableOffsetIsReportedAndIgnored) {
    const CycleReadout base = atUtc(hms(12, 0, 0));
    for (const char* bad : {"25:00:00", "letters", ""}) {
        TClockSettings s = defaults();
        s.dstoffset = bad;
        const CycleReadout r = atUtc(hms(12, 0, 0), s);
        ASSERT_TRUE(r.offsetError) << bad;
        EXPECT_EQ(r.offsetError->rfind("ERROR: ConvertError | ", 0), 0u) << *r.offsetError;
        EXPECT_EQ(r.texts, base.texts);
    }
}

// Normally a countdown at or above the first limit is black, at or above the second green, at or
// above the third yellow, and red below that. The old scheme keeps red below the third limit and
// black everywhere else.
TEST(TimeColour, BandsAndTheOldScheme) {
    const CountdownColours c{1, 2, 3, 4}; // green, yellow, red, black
    const ColourLimits ap{60, 30, 15};
    const ColourLimits tick{1800, 1200, 600};
    struct Case {
        int left;
        ColourLimits limits;
        bool old;
        ColourValue colour;
    } cases[] = {
        {60, ap, false, 4},     {59, ap, false, 1},     {30, ap, false, 1},
        {29, ap, false, 2},     {15, ap, false, 2},     {14, ap, false, 3},
        {1, ap, false, 3},      {15, ap, true, 4},      {14, ap, true, 3},
        {59, ap, true, 4},      {1800, tick, false, 4}, {1799, tick, false, 1},
        {1200, tick, false, 1}, {1199, tick, false, 2}, {599, tick, false, 3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(timecolor(k.left, k.limits, k.old, c), k.colour) << k.left << " old " << k.old;
}

// Bit 10 of display_clks switches computeCycle to the old scheme. Its colours come from the
// settings' own red and black members.
TEST(TimeColour, CycleUsesTheSettingsColours) {
    TClockSettings s = defaults();
    s.display_clks |= 1 << 10; // old scheme
    const CycleReadout r = atUtc(hms(1, 24, 50), s);
    EXPECT_EQ(r.colours[1], s.red);                        // building, 10 s left
    EXPECT_EQ(r.colours[2], s.black);                      // planet, an hour away
    EXPECT_EQ(atUtc(hms(1, 29, 50), s).colours[0], s.red); // AP, 10 s left
}

// A slot counts only where its flag is set, and the smallest counted value wins. With no flag set
// the result is kNoAlarmSeconds.
TEST(NearestAlarm, OnlyVisiblePanelsCount) {
    EXPECT_EQ(nearestAlarm({100, 200, 300, 400}, {false, false, false, false}), kNoAlarmSeconds);
    EXPECT_EQ(nearestAlarm({100, 200, 300, 1500}, {false, false, false, true}), 1500);
    EXPECT_EQ(nearestAlarm({900, 200, 300, 1500}, {true, false, true, true}), 300);

    TClockSettings s = defaults(); // building..starbase shown, E-matter hidden
    // 00:01 UTC: E-matter at 00:31 is 30 min away but hidden; starbase at 00:25 is nearest.
    EXPECT_EQ(atUtc(hms(0, 1, 0), s).nearestAlarm, 24 * 60);
    // 64 is bit 6 alone. At 00:06 UTC the E-matter tick at 00:31 is 25 minutes away.
    s.display_clks = 64; // only E-matter
    EXPECT_EQ(atUtc(hms(0, 6, 0), s).nearestAlarm, 25 * 60);
}

// Daylight adds the daylight bias to the base bias, Standard adds the standard bias, Unknown uses
// the base bias alone, and Invalid gives 0.
TEST(ZoneBias, FollowsTheZoneState) {
    EXPECT_EQ(zoneBias(ZoneState::Daylight, -60, 0, -60), -120);
    EXPECT_EQ(zoneBias(ZoneState::Standard, -60, 0, -60), -60);
    EXPECT_EQ(zoneBias(ZoneState::Unknown, 300, 10, 20), 300);
    EXPECT_EQ(zoneBias(ZoneState::Invalid, 300, 10, 20), 0);
}

TEST(ZoneBias, EveryQueryResultHasAState) {
    EXPECT_EQ(zoneStateOf(0), ZoneState::Unknown);
    EXPECT_EQ(zoneStateOf(1), ZoneState::Standard);
    EXPECT_EQ(zoneStateOf(2), ZoneState::Daylight);
    // TIME_ZONE_ID_INVALID and anything else the query may answer: bias 0, no error.
    for (const std::uint32_t other : {0xFFFFFFFFu, 3u, 0x80000000u})
        EXPECT_EQ(zoneBias(zoneStateOf(other), 300, 10, 20), 0) << other;
    // UTC = local + bias: local 14:00 in daylight time at bias -120 is 12:00 UTC.
    EXPECT_EQ(timetext(utcMs(hms(14, 0, 0), -120)), "12:00:00");
}
