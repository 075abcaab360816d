#pragma once
// Which of Qt's window-system platforms the bar runs on, and what each can do for it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dudi {

/// What the start sees of the user's wishes and the desktop before Qt starts.
struct PlatformRequest {
    /// QT_QPA_PLATFORM as set by the user; nullopt when it is not set (an empty value counts as
    /// set: Qt then makes its own choice, as the user asked).
    std::optional<std::string> qtPlatformVariable;
    /// Whether the command line names a platform (-platform NAME).
    bool platformArgument = false;
    /// DISPLAY; empty when there is no X server to try.
    std::string x11Display;
};

/// Whether the command line names a platform for Qt: "-platform NAME" (Qt also reads it
/// with two dashes). The program's name, arguments[0], is not looked at.
bool argumentsNamePlatform(int argc, const char* const argv[]);

/// The platform list to hand Qt, or nullopt to leave Qt's own choice alone. With an X server
/// to try, the bar runs on X11 (xcb), where it can place itself, stay above other windows and
/// show a pop-up that leaves the keyboard where it was; when that X server cannot be reached,
/// Qt goes on to native Wayland. The user's own choice always wins.
std::optional<std::string> preferredPlatforms(const PlatformRequest& request);

/// The platforms of that list in the order they are tried: the bar's own first, then those it
/// falls back to.
std::vector<std::string_view> desktopPlatforms();

/// Whether windows on this platform can be placed by the program and read back where they
/// stand. Native Wayland leaves placement to the compositor and reports no position.
bool platformPlacesWindows(std::string_view platformName);

} // namespace dudi
