#pragma once
// What the notification-area icon shows: its tip text and which picture, chosen by the
// nearest alarm.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dudi {

/// The pictures the tray can show: the program's own icon and the alarm icon in its three
/// colours.
enum class TrayIcon { Application, Green, Olive, Red };

/// The platform's tip field holds 64 bytes with the terminating zero.
inline constexpr std::size_t kTrayTipLimit = 63;

/// The tip shown while the icon has just been registered.
inline constexpr std::string_view kRegistrationTip = "Click to restore";

/// The countdowns of the four alert-bearing kinds: building, planet, starbase, E-matter.
using TrayCountdowns = std::array<std::string, 4>;

/// "B:" b LF CR "P:" p LF CR "S:" s LF CR "E:" e LF CR "Click restores", cut to the tip limit
/// without splitting a multi-byte character.
std::string trayTip(const TrayCountdowns& countdowns);

/// The alarm picture of the nearest alarm's band (green above 20 minutes, olive above 10,
/// red within 10), or none when the nearest alarm is more than 30 minutes away.
std::optional<TrayIcon> alarmBand(int nearestSeconds);

/// The alarm picture the bar holds between cycles, and the icon it leads to.
struct TrayIconChoice {
    /// The picture last chosen; empty until the nearest alarm first comes within 30 minutes.
    std::optional<TrayIcon> alarmImage;

    /// Takes the picture of the nearest alarm's band; beyond 30 minutes the held one stays.
    void pickAlarmImage(int nearestSeconds);

    /// The held alarm picture within 30 minutes, the application icon otherwise (also when no
    /// picture has been picked yet, so the tray never shows an empty picture).
    TrayIcon iconToShow(int nearestSeconds) const;

    /// Both steps of a cycle.
    TrayIcon update(int nearestSeconds) {
        pickAlarmImage(nearestSeconds);
        return iconToShow(nearestSeconds);
    }
};

} // namespace dudi
