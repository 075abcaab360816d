#pragma once
// The tick alerts' decision: which approach band raises a pop-up, and the alert state that
// remembers it until the next approach.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/LocaleFacts.h"
#include "ports/PopupShower.h"

namespace dudi {

/// The four alert-bearing kinds, by alert kind index (which is also the pop-up's picture).
inline constexpr int kAlertKinds = 4;

/// First line of each kind's pop-up text: 0 building, 1 planet, 2 starbase, 3 E-matter.
inline constexpr std::array<std::string_view, kAlertKinds> kAlertCaptions = {
    "Building Tick in:", "Planet Tick in:", "Starbase Tick in:", "Exotic Matter Tick in:"};

/// The limits the bar hands to showpopup: limit4, limit3, limit2, limit1.
inline constexpr std::array<std::string_view, 4> kAlertLimits = {"00:30:00", "00:20:00", "00:10:00",
                                                                 "00:00:30"};

/// Whether the cycle hands this kind to showpopup at all; when not, its state is kept as is.
bool alertCallWanted(const TClockSettings& settings, int kind);

/// The kind's caption, LF then CR, then the time left in the user's long time format.
std::string alertText(const LocaleFacts& locale, int kind, int secondsLeft);

class TickAlerts {
public:
    TickAlerts(const TClockSettings& settings, PopupShower& popup, Logger& log);

    /// Raises the pop-up of the band that t has entered, once per band and approach, and
    /// returns the new alert state (0 armed, 1..4 the band raised last). Every limit text
    /// is read anew on each call; a failure is logged and the state as far as it was
    /// updated is returned.
    std::int32_t showpopup(std::int32_t state, int left, int top, int secondsLeft,
                           std::string_view limit4, std::string_view limit3,
                           std::string_view limit2, std::string_view limit1,
                           const std::string& text, int index);

    /// One kind's turn in the one-second cycle: the call with the bar's position and limits
    /// when the kind is wanted, the state unchanged otherwise.
    std::int32_t cycleKind(int kind, std::int32_t state, int secondsLeft,
                           const LocaleFacts& locale);

private:
    const TClockSettings& m_settings;
    PopupShower& m_popup;
    Logger& m_log;
};

} // namespace dudi
