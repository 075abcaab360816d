#pragma once
// How a tick alert reaches the player: the program's own pop-up, a desktop notification, or
// both, and what a notification says.

#include <cstdint>
#include <string>
#include <string_view>

namespace dudi {

/// The stored choice (popup_display); Automatic leaves it to the desktop.
enum class AlertDisplay : std::int32_t {
    Automatic = 0,
    OwnPopup = 1,
    Notification = 2,
    Both = 3,
};

/// The choice in effect: a stored one as it is; otherwise the own pop-up where the program
/// places its windows itself (X11), a notification where the compositor places them (native
/// Wayland). A stored value out of range counts as no choice.
AlertDisplay effectiveAlertDisplay(std::int32_t stored, bool placesWindows);

inline bool showsOwnPopup(AlertDisplay d) {
    return d == AlertDisplay::OwnPopup || d == AlertDisplay::Both;
}
inline bool sendsNotification(AlertDisplay d) {
    return d == AlertDisplay::Notification || d == AlertDisplay::Both;
}

/// What a desktop notification of an alert says and how long it stays.
struct AlertNotice {
    std::string summary; // the caption: "Planet Tick in:"
    std::string body;    // the time left
    std::int32_t timeoutMs = 0;
};

/// The notice for an alert text (caption, LF CR, time left) shown for the pop-up delay's
/// steps of 500 ms, as long as the own pop-up would stay.
AlertNotice alertNotice(std::string_view alertText, std::int32_t steps);

} // namespace dudi
