#pragma once
// The tray icon where the desktop's panel hosts StatusNotifier items (KDE, GNOME with the
// AppIndicator extension, most wlroots panels): our own item on the session bus, so that its
// tool tip carries the program's name as title and the countdowns as text.

#include <memory>

#include "ports/TrayService.h"

namespace dudi {

/// The item, when a StatusNotifier watcher is on the session bus now; null otherwise.
std::unique_ptr<TrayService> makeStatusNotifierTray();

} // namespace dudi
