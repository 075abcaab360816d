/*
 * Pure time arithmetic for the game clock: floored division so negative instants wrap like
 * positive ones, hh:mm:ss formatting and parsing, per-kind countdowns from a fixed schedule table,
 * countdown colours, the nearest alarm and the Windows zone bias. countdown rounds game ms to
 * whole seconds, then finds the kind's phase within its period; the monster kind follows its own
 * hourly rule.
 */
#include "core/TimeBase.h"

#include "core/AppError.h"

namespace dudi {
namespace {

// This rounds the quotient toward minus infinity: −1 / 60 gives −1 rather than 0, so floorMod(−1,
// 60) is 59.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Whole seconds, a half second rounding up.
constexpr std::int64_t roundedSeconds(std::int64_t ms) {
    // For example, 1499 ms gives 1, 1500 gives 2, −500 gives 0 and −501 gives −1.
    return floorDiv(ms + 500, kMsPerSecond);
}

// This expects v in 0..99; timetext passes hours below 24 and minutes and seconds below 60.
void appendTwoDigits(std::string& out, std::int64_t v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

// Reads 1 or 2 digits at text[at]; returns the value or nothing.
std::optional<int> readField(std::string_view text, std::size_t& at) {
    std::size_t digits = 0;
    int value = 0;
    // Reading stops after two digits, so "123" reads 12 and leaves at on the 3, which
    // parseTimeOfDay then refuses because it is not a colon.
    while (at < text.size() && digits < 2 && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// Only spaces are stripped, not tabs.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The rows are indexed by TickKind's value, so their order must follow the enum. countdown uses
// neither the monster row's anchor nor its period.
constexpr std::array<TickSchedule, kTickKinds> kSchedules{{
    {TickKind::AP, 0, 360, {60, 30, 15}, -1},
    {TickKind::Building, 1500, 21600, {1800, 1200, 600}, 0},
    {TickKind::Planet, 5100, 10800, {1800, 1200, 600}, 1},
    {TickKind::Starbase, 8700, 10800, {1800, 1200, 600}, 2},
    {TickKind::EMatter, 1860, 3600, {1800, 1200, 600}, 3},
    {TickKind::Monster, 0, 540, {60, 30, 15}, -1},
}};

int monsterCountdown(std::int64_t g) {
    // Attacks every 9 minutes from minute 08 of the game hour, and one more at minute 59.
    const auto p = static_cast<int>(floorMod(g + 60, 3600));
    const int interval = p < 3240 ? 540 : 360;
    return interval - p % interval;
}

} // namespace

std::string timetext(std::int64_t ms) {
    // Rounding comes before wrapping, so 86,399,500 ms shows 00:00:00 and −1000 ms shows 23:59:59.
    const std::int64_t t = floorMod(roundedSeconds(ms), kSecondsPerDay);
    std::string out;
    out.reserve(8);
    appendTwoDigits(out, t / 3600);
    out += ':';
    appendTwoDigits(out, t / 60 % 60);
    out += ':';
    appendTwoDigits(out, t % 60);
    return out;
}

std::optional<int> parseTimeOfDay(std::string_view text) {
    text = trimmed(text);
    std::size_t at = 0;
    int fields[3] = {0, 0, 0};
    int count = 0;
    // Fields are read until three are taken or the text ends; a trailing colon, as in "12:", makes
    // the next readField fail.
    while (count < 3) {
        const auto value = readField(text, at);
        if (!value)
            return std::nullopt;
        fields[count++] = *value;
        if (at == text.size())
            break;
        if (text[at] != ':')
            return std::nullopt;
        ++at;
    }
    // A fourth field leaves text unread, and a lone hour such as "7" has count 1, so both are
    // refused. Single-digit minutes are accepted: "7:5" reads as 25500.
    if (at != text.size() || count < 2)
        return std::nullopt;
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

ConvertError notATime(std::string_view text) {
    return ConvertError("'" + std::string(text) + "' is not a valid time");
}

int timeOfDaySeconds(std::string_view text) {
    if (const auto seconds = parseTimeOfDay(text))
        return *seconds;
    throw notATime(text);
}

const std::array<TickSchedule, kTickKinds>& tickSchedules() {
    return kSchedules;
}

int countdown(TickKind kind, std::int64_t gameMs) {
    const std::int64_t g = roundedSeconds(gameMs);
    if (kind == TickKind::Monster)
        return monsterCountdown(g);
    const TickSchedule& s = kSchedules[static_cast<std::size_t>(kind)];
    // floorMod keeps the phase within 0..period−1, so the result is 1..period and the anchor
    // instant itself shows the full period. For AP, g = 359 gives 1 and g = 360 gives 360.
    return s.period - static_cast<int>(floorMod(g - s.anchor, s.period));
}

ColourValue timecolor(int secondsLeft, ColourLimits limits, bool oldScheme,
                      const CountdownColours& colours) {
    // Later checks override earlier ones, so with t1 > t2 > t3 the tightest limit wins; under the
    // old scheme only red can replace black.
    ColourValue colour = colours.black;
    if (!oldScheme) {
        if (secondsLeft < limits.t1)
            colour = colours.green;
        if (secondsLeft < limits.t2)
            colour = colours.yellow;
    }
    if (secondsLeft < limits.t3)
        colour = colours.red;
    return colour;
}

int nearestAlarm(const std::array<int, 4>& secondsLeft, const std::array<bool, 4>& visible) {
    // The scan starts at 6 h, so countdowns of 6 h or more never count as the nearest alarm.
    int nearest = kNoAlarmSeconds;
    for (std::size_t i = 0; i < secondsLeft.size(); ++i)
        if (visible[i] && secondsLeft[i] < nearest)
            nearest = secondsLeft[i];
    return nearest;
}

ZoneState zoneStateOf(std::uint32_t queryResult) {
    switch (queryResult) {
    case 0:
        return ZoneState::Unknown;
    case 1:
        return ZoneState::Standard;
    case 2:
        return ZoneState::Daylight;
    default:
        return ZoneState::Invalid;
    }
}

// For example, bias −60 with a daylight part of −60 gives −120 in the Daylight state, so UTC =
// local − 2 h.
int zoneBias(ZoneState state, int bias, int standardBias, int daylightBias) {
    switch (state) {
    case ZoneState::Daylight:
        return bias + daylightBias;
    case ZoneState::Standard:
        return bias + standardBias;
    case ZoneState::Unknown:
        return bias;
    case ZoneState::Invalid:
        break;
    }
    return 0;
}

} // namespace dudi
