/*
 * Checks the choice of Qt platform plugins at start. preferredPlatforms returns an ordered list to
 * hand Qt, or nothing to leave the choice alone, based on a user-set variable, whether the command
 * line names a platform, and the X display name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/DesktopPlatform.h"

using namespace dudi;

// The list is given only when the user set no platform variable, not even an empty one, named none
// on the command line, and an X display is named, whether local or remote.
TEST(DesktopPlatform, X11IsPreferredOnlyWhenTheUserChoseNothing) {
    struct Case {
        const char* what;
        PlatformRequest request;
        std::optional<std::string> platforms;
    } cases[] = {
        {"X server, nothing chosen", {std::nullopt, false, ":0"}, "xcb;wayland"},
        {"remote X server", {std::nullopt, false, "host:10.0"}, "xcb;wayland"},
        {"no X server", {std::nullopt, false, ""}, std::nullopt},
        {"user wants Wayland", {"wayland", false, ":0"}, std::nullopt},
        {"user's variable set but empty", {"", false, ":0"}, std::nullopt},
        {"user names a platform on the command line", {std::nullopt, true, ":0"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferredPlatforms(c.request), c.platforms) << c.what;
}

// argv[0] is skipped. A -platform or --platform argument counts only when a value follows it, and
// longer names that merely start the same do not count.
TEST(DesktopPlatform, PlatformArgumentIsFoundWithItsName) {
    struct Case {
        std::vector<const char*> argv;
        bool names;
    } cases[] = {
        {{"dudiraridav"}, false},
        {{"dudiraridav", "-platform", "xcb"}, true},
        {{"dudiraridav", "--platform", "wayland"}, true},
        {{"dudiraridav", "-style", "fusion", "-platform", "offscreen"}, true},
        {{"dudiraridav", "-platform"}, false},
        {{"-platform", "xcb"}, false},
        {{"dudiraridav", "-platformtheme", "gtk3"}, false},
        {{"dudiraridav", "--funds", "-platform.csv"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(argumentsNamePlatform(static_cast<int>(c.argv.size()), c.argv.data()), c.names)
            << c.argv.size() << " arguments, the last " << c.argv.back();
}

// The three wayland names return false, and every other listed name returns true.
TEST(DesktopPlatform, OnlyNativeWaylandLeavesPlacementToOthers) {
    for (const char* name : {"xcb", "offscreen", "windows", "minimal", "vnc", "eglfs"})
        EXPECT_TRUE(platformPlacesWindows(name)) << name;
    for (const char* name : {"wayland", "wayland-egl", "wayland-brcm"})
        EXPECT_FALSE(platformPlacesWindows(name)) << name;
}

// The platforms the package must bring: the one the bar prefers, then its fall-back, the same
// list the start hands Qt.
TEST(DesktopPlatform, PlatformsInTheOrderTheyAreTried) {
    // Joined with semicolons, this list must equal what preferredPlatforms gives when nothing was
    // chosen.
    const std::vector<std::string_view> expected{"xcb", "wayland"};
    EXPECT_EQ(desktopPlatforms(), expected);
    std::string joined;
    for (const std::string_view name : desktopPlatforms())
        joined += (joined.empty() ? "" : ";") + std::string(name);
    EXPECT_EQ(preferredPlatforms({std::nullopt, false, ":0"}), joined);
}
