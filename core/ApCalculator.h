#pragma once
// The AP calculator: how many AP ticks until a desired amount, how long that is and when.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocaleFacts.h"
#include "core/TimeBase.h"

namespace dudi {

inline constexpr int kApPerTick = 24;
/// One AP tick every 6 minutes, counted from local midnight.
inline constexpr std::int64_t kApTickTenths = 3600;

struct ApPlan {
    std::int64_t ticks = 0;
    /// Time until the last of those ticks, in tenths of a second.
    std::int64_t waitTenths = 0;
    /// Local time at which the wait ends: the moment of the last tick, or now without one.
    LocalMs end = 0;
};

/// The ticks needed from current to desired AP (the difference taken in 64 bits, so that
/// no pair of 32-bit amounts overflows), with the first of them at the next 6-minute
/// boundary of local time after now. A desired amount at or below the current one needs
/// no tick and no wait.
ApPlan planAp(std::int32_t current, std::int32_t desired, LocalMs now);

/// "209ticks, 20:51:00 (08:54:00)": the tick count, the wait as a duration (hours past a day
/// kept) and the end time as a time of day in the long time format, seconds truncated.
std::string apResultLine(const ApPlan& plan, const LocaleFacts& locale);

/// The result line for the two texts of the window; where an edit cannot be read, the line
/// says which and why instead ("desired AP: too large"), the current amount first.
std::string apResult(std::string_view currentText, std::string_view desiredText, LocalMs now,
                     const LocaleFacts& locale);

} // namespace dudi
