#pragma once
// The texts of the clock sync window: the offset line and the line saying what became of the
// computer's clock.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocaleFacts.h"

namespace dudi {

/// A microsecond count in whole milliseconds, a half going to the even neighbour.
std::int64_t roundHalfEvenToMs(std::int64_t us);

/// "Off: ", "- " when the offset is negative, |offset| as a duration in the clock of the long
/// time format (whole days kept as hours), "." and the milliseconds in three digits.
std::string offsetText(const LocaleFacts& locale, std::int64_t offsetUs);

/// What became of the computer's clock after a click on "Sync now!".
enum class ClockFate {
    Waiting,              ///< the exchange runs
    Setting,              ///< the answer is good; the system is asked to set the clock
    Set,                  ///< the clock was set
    NoPermission,         ///< the system refused: the user may not set the clock
    AutomaticSyncOn,      ///< the system keeps its own clock from a time server
    ServerUnsynchronised, ///< the reply was refused, the clock left alone
    NoReply,              ///< no answer within the time limit
    NotSet,               ///< setting the clock failed; the detail says why
    Failed,               ///< the exchange itself failed; the detail says why
};

/// The status line for a fate, with ": " and the detail when one is given.
std::string clockFateText(ClockFate fate, std::string_view detail = {});

/// The status line when the system keeps the clock itself: "Kept by the system (NTP); off by
/// +0.012 s", with ", not yet synchronised" inside the brackets while its sync has not reached
/// a server; the offset to the millisecond, a half going to the even neighbour.
std::string keptBySystemText(bool synchronised, std::int64_t offsetUs);

} // namespace dudi
