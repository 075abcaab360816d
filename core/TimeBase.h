#pragma once
// The game's tick schedule: clock texts, the game time, the six countdowns, their colours and
// the nearest alarm. Every input is handed in; nothing here reads the system clock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/AppError.h"
#include "core/ColourValue.h"

namespace dudi {

inline constexpr std::int64_t kMsPerSecond = 1000;
inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kNoAlarmSeconds = 6 * 3600;

/// Local wall-clock time in milliseconds since a local midnight (the program uses 1970-01-01).
using LocalMs = std::int64_t;

/// hh:mm:ss of an instant or duration in ms: rounded to the nearest second, hours modulo 24.
std::string timetext(std::int64_t ms);

/// Reads "h:mm" or "h:mm:ss" (hours 0..23, minutes and seconds 0..59) as seconds.
std::optional<int> parseTimeOfDay(std::string_view text);

/// Like parseTimeOfDay, but a text that does not read raises ConvertError.
int timeOfDaySeconds(std::string_view text);

/// The error of a text that is not a time of day.
ConvertError notATime(std::string_view text);

/// UTC from local time and the zone bias (minutes, UTC = local + bias).
inline std::int64_t utcMs(LocalMs local, int biasMinutes) {
    return local + std::int64_t{biasMinutes} * 60 * kMsPerSecond;
}

/// UTC minus one hour: the game time before the user's correction.
inline std::int64_t uncorrectedGameMs(std::int64_t utc) {
    return utc - 3600 * kMsPerSecond;
}

/// Applies a correction offset of the given seconds, subtracted when negoff is set.
inline std::int64_t applyCorrection(std::int64_t gameMs, int correctionSeconds, bool negoff) {
    const std::int64_t correction = std::int64_t{correctionSeconds} * kMsPerSecond;
    return negoff ? gameMs - correction : gameMs + correction;
}

enum class TickKind { AP, Building, Planet, Starbase, EMatter, Monster };
inline constexpr std::size_t kTickKinds = 6;

struct ColourLimits {
    int t1, t2, t3; // seconds; t1 > t2 > t3
};

struct TickSchedule {
    TickKind kind;
    int anchor; // seconds of game time of day
    int period; // seconds; the monster's own rule ignores both
    ColourLimits limits;
    int alertIndex; // -1 for kinds that raise no alert
};

/// The six kinds in the bar's order: AP, building, planet, starbase, E-matter, monster.
const std::array<TickSchedule, kTickKinds>& tickSchedules();

/// Seconds left until the next event of the kind, 1 .. period.
int countdown(TickKind kind, std::int64_t gameMs);

struct CountdownColours {
    ColourValue green, yellow, red, black;
};

/// The countdown's text colour: black, then green below t1 and yellow below t2 (unless the
/// old scheme is on), red below t3.
ColourValue timecolor(int secondsLeft, ColourLimits limits, bool oldScheme,
                      const CountdownColours& colours);

/// The smallest seconds left among the visible alert-bearing countdowns; 6 h when none is.
int nearestAlarm(const std::array<int, 4>& secondsLeft, const std::array<bool, 4>& visible);

/// How the Windows zone query answered: which bias part applies.
enum class ZoneState { Unknown = 0, Standard = 1, Daylight = 2, Invalid = -1 };

/// The state a result of the Windows zone query (GetTimeZoneInformation) stands for; any
/// result but 0, 1 and 2 (TIME_ZONE_ID_INVALID among them) is Invalid.
ZoneState zoneStateOf(std::uint32_t queryResult);

/// The current bias in minutes from the zone's parts, as the zone query reports them; 0 for
/// an Invalid state, so that UTC is shown equal to local time.
int zoneBias(ZoneState state, int bias, int standardBias, int daylightBias);

} // namespace dudi
