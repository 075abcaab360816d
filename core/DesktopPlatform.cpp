#include "core/DesktopPlatform.h"

#include <algorithm>

namespace dudi {
namespace {

// Qt's native Wayland platform and its variants all start with this name.
constexpr std::string_view kWaylandFamily = "wayland";
// xcb first; should the X server be gone, the native Wayland platform after it.
constexpr std::string_view kX11ThenWayland = "xcb;wayland";

} // namespace

bool argumentsNamePlatform(int argc, const char* const argv[]) {
    // Qt takes the name from the next argument; a last "-platform" names nothing.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform")
            return true;
    }
    return false;
}

std::optional<std::string> preferredPlatforms(const PlatformRequest& request) {
    if (request.qtPlatformVariable || request.platformArgument || request.x11Display.empty())
        return std::nullopt;
    return std::string(kX11ThenWayland);
}

std::vector<std::string_view> desktopPlatforms() {
    std::vector<std::string_view> names;
    std::string_view rest = kX11ThenWayland;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        names.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

bool platformPlacesWindows(std::string_view platformName) {
    return !platformName.starts_with(kWaylandFamily);
}

} // namespace dudi
