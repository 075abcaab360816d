/*
 * Checks the AP calculator. apResult reads the current and desired amounts as text and writes the
 * ticks the difference needs, the wait and the local end time, or why an amount cannot be read.
 * planAp gives the same plan as numbers, with the wait in tenths of a second.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "core/ApCalculator.h"

namespace {

using dudi::LocalMs;

// Local ms on a day some years after 1970, at the given time of day.
constexpr LocalMs at(int h, int m, int s, int ms = 0) {
    // A whole number of days, so the time of day is exactly h:m:s.ms and the day itself never
    // shows in a result.
    return 20434LL * 86400 * 1000 + ((LocalMs{h} * 60 + m) * 60 + s) * 1000 + ms;
}

const dudi::LocaleFacts kTwentyFourHour{};
const dudi::LocaleFacts kTwelveHour{"h:mm:ss AP", "M/d/yyyy", ".", "AM", "PM"};

struct LineCase {
    const char* what;
    const char* current;
    const char* desired;
    LocalMs now;
    const char* line;
};

// Worked example: 5000 AP at 24 per tick is 208.3, so 209 ticks. The first tick is at 12:06:00,
// 180 s away, and 208 more follow 360 s apart. That is a wait of 75060 s = 20:51:00, ending at
// 08:54:00 the next day.
const LineCase kLines[] = {
    {"worked example", "0", "5000", at(12, 3, 0), "209ticks, 20:51:00 (08:54:00)"},
    {"desired equal to current", "5000", "5000", at(12, 3, 7, 900), "0ticks, 00:00:00 (12:03:07)"},
    {"desired below current", "5000", "0", at(12, 3, 7), "0ticks, 00:00:00 (12:03:07)"},
    {"one AP", "0", "1", at(12, 3, 0), "1ticks, 00:03:00 (12:06:00)"},
    {"a full tick of AP", "100", "124", at(12, 3, 0), "1ticks, 00:03:00 (12:06:00)"},
    {"one AP more than a tick", "0", "25", at(12, 3, 0), "2ticks, 00:09:00 (12:12:00)"},
    {"on a tick boundary the next is 6 minutes away", "0", "1", at(12, 6, 0),
     "1ticks, 00:06:00 (12:12:00)"},
    {"at midnight", "0", "1", at(0, 0, 0), "1ticks, 00:06:00 (00:06:00)"},
    {"a tenth before a boundary", "0", "1", at(12, 5, 59, 900), "1ticks, 00:00:00 (12:06:00)"},
    // A tie in the tenths goes to the even one: 435599.5 up to the boundary, 435598.5 down.
    {"tie rounded up to the boundary", "0", "1", at(12, 5, 59, 950), "1ticks, 00:06:00 (12:12:00)"},
    {"tie rounded down", "0", "1", at(12, 5, 59, 850), "1ticks, 00:00:00 (12:06:00)"},
    // The time rounds up to 12:03:05.2: the end is still the tick, not a few ms before it.
    {"time between tenths", "0", "25", at(12, 3, 5, 160), "2ticks, 00:08:54 (12:12:00)"},
    {"time just past a tenth", "0", "25", at(12, 3, 5, 140), "2ticks, 00:08:54 (12:12:00)"},
    {"wait over a day keeps its hours", "0", "10000", at(12, 3, 0),
     "417ticks, 41:39:00 (05:42:00)"},
    {"the widest difference, in 64 bits", "-2147483648", "2147483647", at(12, 3, 0),
     "178956971ticks, 17895697:03:00 (13:06:00)"},
    {"the widest difference the other way", "2147483647", "-2147483648", at(12, 3, 0),
     "0ticks, 00:00:00 (12:03:00)"},
    {"hexadecimal with $", "0", "$1F", at(12, 3, 0), "2ticks, 00:09:00 (12:12:00)"},
    {"hexadecimal with 0x", "0x1F", "62", at(12, 3, 0), "2ticks, 00:09:00 (12:12:00)"},
    {"leading blanks", "  12", "36", at(12, 3, 0), "1ticks, 00:03:00 (12:06:00)"},
    {"negative amounts", "-48", "-24", at(12, 3, 0), "1ticks, 00:03:00 (12:06:00)"},
};

TEST(ApCalculator, ResultLines) {
    for (const LineCase& c : kLines) {
        EXPECT_EQ(dudi::apResult(c.current, c.desired, c.now, kTwentyFourHour), c.line) << c.what;
    }
}

// Leading blanks are allowed but trailing ones are not. A text with any other character is not a
// whole number even when its digits alone would overflow. Only a well-formed number outside the
// int32 range, such as $100000000 = 2^32, is too large.
TEST(ApCalculator, TextsThatAreNotIntegersSayWhy) {
    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"a", "not a whole number"},
        {"12 ", "not a whole number"},
        {"1a", "not a whole number"},
        {"5.0", "not a whole number"},
        {"12.5", "not a whole number"},
        {"$", "not a whole number"},
        {"0x", "not a whole number"},
        {"-", "not a whole number"},
        {"99999999999x", "not a whole number"},
        {"2147483648", "too large"},
        {"-2147483649", "too large"},
        {"99999999999", "too large"},
        {"$100000000", "too large"},
        {"000000000000000000000000000001x", "not a whole number"},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(dudi::apResult(c.text, "5000", at(12, 3, 0), kTwentyFourHour),
                  std::string("current ap: ") + c.why)
            << '"' << c.text << '"';
        EXPECT_EQ(dudi::apResult("0", c.text, at(12, 3, 0), kTwentyFourHour),
                  std::string("desired AP: ") + c.why)
            << '"' << c.text << '"';
    }
    // Both unreadable: the current amount, on the left, is named.
    EXPECT_EQ(dudi::apResult("x", "99999999999", at(12, 3, 0), kTwentyFourHour),
              "current ap: not a whole number");
    // Leading zeros are no reason to call a number too large.
    EXPECT_EQ(dudi::apResult("0", "000000000000000000000000024", at(12, 3, 0), kTwentyFourHour),
              "1ticks, 00:03:00 (12:06:00)");
}

// The wait is a duration written in the hour style of the long time format without AM/PM. Only the
// end is a clock time with its AM or PM.
TEST(ApCalculator, TwelveHourLocaleWritesTheWaitAsADurationAndTheEndAsATime) {
    EXPECT_EQ(dudi::apResult("0", "5000", at(12, 3, 0), kTwelveHour),
              "209ticks, 20:51:00 (8:54:00 AM)");
    EXPECT_EQ(dudi::apResult("0", "0", at(0, 30, 5), kTwelveHour), "0ticks, 0:00:00 (12:30:05 AM)");
    EXPECT_EQ(dudi::apResult("0", "24", at(12, 3, 0), kTwelveHour),
              "1ticks, 0:03:00 (12:06:00 PM)");
}

// Ticks are the difference divided by 24, rounded up, and 0 when the difference is zero or
// negative: 25 needs 2, INT_MAX needs 89478486.
TEST(ApCalculator, PlanCountsTicksWithTheirBias) {
    struct Case {
        std::int32_t difference;
        std::int64_t ticks;
    } cases[] = {{-1, 0}, {0, 0},  {1, 1},      {24, 1},      {25, 2},
                 {48, 2}, {49, 3}, {5000, 209}, {10000, 417}, {INT_MAX, 89478486}};
    for (const Case& c : cases)
        EXPECT_EQ(dudi::planAp(0, c.difference, at(12, 3, 0)).ticks, c.ticks) << c.difference;
}

TEST(ApCalculator, PlanWaitsUntilTheLastTick) {
    const dudi::ApPlan plan = dudi::planAp(0, 5000, at(12, 3, 0));
    EXPECT_EQ(plan.waitTenths, (208 * 360 + 180) * 10);
    EXPECT_EQ(plan.end, at(12, 3, 0) + plan.waitTenths * 100);

    // Between tenths the wait starts at the rounded time and ends on the tick.
    const dudi::ApPlan rounded = dudi::planAp(0, 1, at(12, 3, 0, 77));
    // 12:03:00.077 rounds to 12:03:00.1, and 1799 tenths from there end exactly at 12:06:00.
    EXPECT_EQ(rounded.waitTenths, 1799);
    EXPECT_EQ(rounded.end, at(12, 6, 0));

    // With nothing to gain there are no ticks and no wait, and the end is the given time with its
    // milliseconds, not rounded.
    const dudi::ApPlan none = dudi::planAp(10, 10, at(7, 0, 0, 1));
    EXPECT_EQ(none.ticks, 0);
    EXPECT_EQ(none.waitTenths, 0);
    EXPECT_EQ(none.end, at(7, 0, 0, 1));
}

} // namespace
