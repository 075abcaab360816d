/*
 * Decides for each alert kind when an approaching tick raises a pop-up through PopupShower. The
 * caller keeps each kind's alert state and passes it back every second; cycleKind skips kinds the
 * settings turn off and otherwise hands the fixed limits and a fresh alert text to showpopup,
 * which returns the updated state. showTestAlert previews the kind whose tick is nearest.
 */
#include "core/Alerts.h"

#include <limits>

#include "core/TimeBase.h"

namespace dudi {

// A popuplevel of 0 turns off all kinds, whatever popups_what holds.
bool alertCallWanted(const TClockSettings& settings, int kind) {
    return settings.popuplevel > 0 && popupKindOn(settings.popups_what, kind);
}

// The kind must be 0 to 3; any other value makes at() throw std::out_of_range.
std::string alertText(const LocaleFacts& locale, int kind, int secondsLeft) {
    std::string text(kAlertCaptions.at(static_cast<std::size_t>(kind)));
    text += "\n\r";
    text += formatDuration(locale, secondsLeft);
    return text;
}

// With transparency on, only the low byte of popup_alpha_val is used; otherwise the pop-up is
// fully opaque at 255.
AlertLook alertLook(const TClockSettings& settings) {
    return {settings.popup_delay, settings.play_sound,
            settings.Popup_alpha_en ? (settings.popup_alpha_val & 0xFF) : 255};
}

// The strict comparison gives a tie to the lower kind index. Nothing is shown and false is
// returned when no kind is wanted.
bool showTestAlert(const TClockSettings& look, PopupShower& popup, const LocaleFacts& locale,
                   const std::array<int, kAlertKinds>& secondsLeft) {
    int nearest = -1;
    for (int kind = 0; kind < kAlertKinds; ++kind)
        if (alertCallWanted(look, kind) &&
            (nearest < 0 || secondsLeft[static_cast<std::size_t>(kind)] <
                                secondsLeft[static_cast<std::size_t>(nearest)]))
            nearest = kind;
    if (nearest < 0)
        return false;
    popup.popup_preview(alertText(locale, nearest, secondsLeft[static_cast<std::size_t>(nearest)]),
                        nearest, alertLook(look));
    return true;
}

// Only references are kept, so the settings, pop-up shower and logger must outlive this object.
TickAlerts::TickAlerts(const TClockSettings& settings, PopupShower& popup, Logger& log)
    : m_settings(settings), m_popup(popup), m_log(log) {}

std::int32_t TickAlerts::showpopup(std::int32_t state, int left, int top, int secondsLeft,
                                   std::string_view limit4, std::string_view limit3,
                                   std::string_view limit2, std::string_view limit1,
                                   const std::string& text, int index) {
    // A copy the step updates by reference, so the bands already passed still count when a later
    // limit throws.
    std::int32_t s = state;
    guarded(m_log, "form1.showpopup", [&] {
        const int t = secondsLeft;
        // Each band is one step: a limit that does not read stops the routine there, and a
        // pop-up raised by an earlier band stays raised.
        const auto band = [&](std::int32_t number, long long lower, int upper) {
            // With the limits at 1800, 1200, 600 and 30 seconds, t = 1500 is in band 4 and raises
            // it, setting s to 4; at t = 1499 s already equals 4, so nothing repeats until t =
            // 1199 enters band 3. A band above popuplevel never raises.
            if (m_settings.popuplevel >= number && lower < t && t <= upper && s != number) {
                m_popup.popup_show(left, top, text, index, m_settings.popup_delay,
                                   m_settings.play_sound);
                s = number;
            }
        };
        band(4, timeOfDaySeconds(limit3), timeOfDaySeconds(limit4));
        band(3, timeOfDaySeconds(limit2), timeOfDaySeconds(limit3));
        band(2, timeOfDaySeconds(limit1), timeOfDaySeconds(limit2));
        // Band 1 has no lower bound, so every t up to limit1, including negative ones, falls in
        // it.
        band(1, std::numeric_limits<long long>::min(), timeOfDaySeconds(limit1));
        // Going back above limit4 re-arms the state to 0, so the next approach raises its bands
        // again.
        if (t > timeOfDaySeconds(limit4))
            s = 0;
    });
    return s;
}

std::int32_t TickAlerts::cycleKind(int kind, std::int32_t state, int secondsLeft,
                                   const LocaleFacts& locale) {
    if (!alertCallWanted(m_settings, kind))
        return state;
    // Pop-ups from the cycle are always placed at 0, 0 and use the fixed limits.
    return showpopup(state, 0, 0, secondsLeft, kAlertLimits[0], kAlertLimits[1], kAlertLimits[2],
                     kAlertLimits[3], alertText(locale, kind, secondsLeft), kind);
}

} // namespace dudi
