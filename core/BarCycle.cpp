/*
 * Computes all that one second of the bar shows, using only the given local time, zone bias and
 * settings. Local time becomes UTC and then game time, corrected by dstoffset when it reads. Each
 * tick kind then gets its countdown, text and colour, and the four alert-bearing kinds supply
 * seconds and panel visibility for the nearest alarm.
 */
#include "core/BarCycle.h"

#include "core/AppError.h"

namespace dudi {
namespace {

// Indexed by a schedule's alertIndex, in the same order as the alert captions.
constexpr DisplayBit kAlertPanelBits[4] = {DisplayBit::Building, DisplayBit::Planet,
                                           DisplayBit::Starbase, DisplayBit::EMatter};

} // namespace

CycleReadout computeCycle(LocalMs local, int biasMinutes, const TClockSettings& settings) {
    CycleReadout out;
    const std::int64_t utc = utcMs(local, biasMinutes);
    out.localText = timetext(local);
    out.utcText = timetext(utc);

    // Game time is taken from UTC; when the correction does not read it stays uncorrected and only
    // the error line is set.
    std::int64_t game = uncorrectedGameMs(utc);
    // Built rather than thrown: a bad offset repeats every second until it is mended.
    if (const auto correction = parseTimeOfDay(settings.dstoffset))
        game = applyCorrection(game, *correction, settings.negoff);
    else
        out.offsetError = errorMessage("ERROR: ", notATime(settings.dstoffset));

    const CountdownColours colours{settings.green, settings.yellow, settings.red, settings.black};
    // One display bit picks the colour scheme for all six countdowns.
    const bool oldScheme = displayBit(settings.display_clks, DisplayBit::OldColours);
    std::array<int, 4> alertSeconds{};
    std::array<bool, 4> alertVisible{};
    // Kinds with a negative alertIndex get text and colour but do not enter the alarm arrays,
    // whose unfilled slots stay at 0 seconds and not visible.
    for (std::size_t i = 0; i < kTickKinds; ++i) {
        const TickSchedule& s = tickSchedules()[i];
        const int left = countdown(s.kind, game);
        out.secondsLeft[i] = left;
        // Widened to 64 bits before the multiply into milliseconds, the unit timetext takes.
        out.texts[i] = timetext(std::int64_t{left} * kMsPerSecond);
        out.colours[i] = timecolor(left, s.limits, oldScheme, colours);
        if (s.alertIndex >= 0) {
            const auto k = static_cast<std::size_t>(s.alertIndex);
            alertSeconds[k] = left;
            alertVisible[k] = displayBit(settings.display_clks, kAlertPanelBits[k]);
        }
    }
    // Visibility comes from each panel's display bit, so a hidden panel's countdown is passed with
    // visible set to false.
    out.nearestAlarm = nearestAlarm(alertSeconds, alertVisible);
    return out;
}

} // namespace dudi
