#pragma once
// What an X11 desktop needs to hear when a running program takes over a later start's launch.

#include <string>

class QWindow;

namespace dudi {

/// On X11, for the launch startupId names: asks the window manager to activate the window as
/// of the launch's time (the "_TIME" part of the id), so that focus-stealing prevention lets
/// it through, and ends the launch's feedback (busy pointer, "starting" entries) on its
/// behalf, as the later start ended without a window. Does nothing on other platforms or
/// without an id.
void completeX11Launch(QWindow& window, const std::string& startupId);

} // namespace dudi
