#pragma once
// Everything one second of the bar shows, computed from the clock and the settings.

#include <array>
#include <optional>
#include <string>

#include "core/ClockSettings.h"
#include "core/TimeBase.h"

namespace dudi {

struct CycleReadout {
    std::string localText;
    std::string utcText;
    std::array<int, kTickKinds> secondsLeft{};
    std::array<std::string, kTickKinds> texts;
    std::array<ColourValue, kTickKinds> colours{};
    int nearestAlarm = kNoAlarmSeconds;
    /// The error line when dstoffset does not read; the countdowns then carry no correction.
    std::optional<std::string> offsetError;
};

/// One cycle's computation: clock texts, game time, the six countdowns with their colours
/// and the nearest alarm over the displayed building, planet, starbase and E-matter panels.
CycleReadout computeCycle(LocalMs local, int biasMinutes, const TClockSettings& settings);

} // namespace dudi
