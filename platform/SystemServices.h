#pragma once
// The real services of this system behind the ports: what the program's composition root builds.

#include <memory>
#include <string>
#include <string_view>

#include "core/TrayContent.h"
#include "ports/Autostart.h"
#include "ports/Clock.h"
#include "ports/ClockSetter.h"
#include "ports/StoreSession.h"
#include "ports/SystemFacts.h"
#include "ports/TrayService.h"

namespace dudi {

/// The system's local time and zone bias.
std::unique_ptr<Clock> makeSystemClock();

/// Sets the computer's clock: systemd's time service on Linux, SetSystemTime on Windows.
std::unique_ptr<ClockSetter> makeSystemClockSetter();

/// Whether the desktop session starts the program at programPath (an XDG autostart entry, or
/// the Run key on Windows).
std::unique_ptr<Autostart> makeSessionAutostart(const std::string& programPath);

/// The icon in the desktop's notification area.
std::unique_ptr<TrayService> makeSystemTray();

/// The resource path of a tray icon's picture.
std::string_view trayIconResource(TrayIcon icon);

/// Zone bias and today's date from the clock (which must outlive the result); the kernel
/// version as major.minor.build and the product name in place of a service-pack text.
std::unique_ptr<SystemFacts> makeSystemFacts(const Clock& clock);

/// The current user's settings store: the registry on Windows, the settings file elsewhere.
/// The opener keeps its last reading of the file, so that the load, the first show and the
/// save of one run read an unchanged file once.
StoreOpener settingsStoreOpener();

} // namespace dudi
