/*
 * Checks how stored clock settings become the options dialog's controls and go back again.
 * controlsFromSettings turns a TClockSettings into an OptionsControls, applyControls writes the
 * controls back, and the encode functions repack the bit fields. Along the way track-bar values
 * are clamped and the display and popup bits are unpacked into boxes. The later tests cover the
 * dialog's text and colour helpers and the update-check label and addresses.
 */
#include <gtest/gtest.h>

#include "core/OptionsModel.h"
#include "core/TimeBase.h"
#include "core/UpdateCheck.h"

using namespace dudi;

namespace {

// Sets only display_clks on otherwise default settings, so each case sees the display boxes alone.
std::array<bool, kDisplayBoxes> displayBoxes(std::int32_t displayClks) {
    TClockSettings s;
    s.display_clks = displayClks;
    return controlsFromSettings(s).display;
}

// Same as displayBoxes, for the popup kinds held in popups_what.
std::array<bool, kPopupKinds> popupBoxes(std::int32_t popupsWhat) {
    TClockSettings s;
    s.popups_what = popupsWhat;
    return controlsFromSettings(s).popupKinds;
}

} // namespace

// Each row gives the input, then the value the control must show. The ranges are level 0..4, delay
// 0..19 and alpha 64..255, so alpha 63 shows 64 and 300 shows 255. Applying the shown controls
// must write the clamped values back, not the originals.
TEST(OptionsModel, TrackBarsTakeTheNearestEndOfTheirRange) {
    struct Case {
        int level, delay, alpha;
        int shownLevel, shownDelay, shownAlpha;
    } cases[] = {
        {0, 5, 255, 0, 5, 255}, {9, 20, 20, 4, 19, 64}, {-1, -7, 300, 0, 0, 255},
        {4, 19, 64, 4, 19, 64}, {2, 0, 63, 2, 0, 64},   {INT32_MIN, INT32_MAX, 0, 0, 19, 64},
    };
    for (const Case& c : cases) {
        TClockSettings s;
        s.popuplevel = c.level;
        s.popup_delay = c.delay;
        s.popup_alpha_val = c.alpha;
        const OptionsControls shown = controlsFromSettings(s);
        EXPECT_EQ(shown.level, c.shownLevel) << c.level;
        EXPECT_EQ(shown.delay, c.shownDelay) << c.delay;
        EXPECT_EQ(shown.alpha, c.shownAlpha) << c.alpha;
        applyControls(shown, s);
        EXPECT_EQ(s.popuplevel, c.shownLevel);
        EXPECT_EQ(s.popup_delay, c.shownDelay);
        EXPECT_EQ(s.popup_alpha_val, c.shownAlpha);
    }
}

// Box i stands for bit i+1, and encoding always sets bit 0, so stored 0 becomes 1 and 2 becomes 3.
// Bits above the last box are dropped: 0x4000 gives 1, -1 gives 0x3FFF, and 0x7FFFC000 | 62 gives
// 63.
TEST(OptionsModel, DisplayBitsRoundTripWithTheLocalTimeAlwaysOn) {
    struct Case {
        std::int32_t stored;
        std::int32_t applied;
    } cases[] = {
        {63, 63},    {0, 1},       {1, 1},
        {2, 3},      {8192, 8193}, {0x3FFF, 0x3FFF},
        {0x4000, 1}, {-1, 0x3FFF}, {0x7FFFC000 | 62, 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeDisplayClks(displayBoxes(c.stored)), c.applied) << c.stored;
    // Decoding does not turn bit 0 into a box, so stored 0 shows every box unchecked.
    EXPECT_EQ(displayBoxes(0), (std::array<bool, kDisplayBoxes>{}));
}

TEST(OptionsModel, EachDisplayBoxIsItsBit) {
    for (std::size_t i = 0; i < kDisplayBoxes; ++i) {
        std::array<bool, kDisplayBoxes> boxes{};
        boxes[i] = true;
        // Box i alone encodes as bit 0 plus bit i+1; box 0 gives 3.
        EXPECT_EQ(encodeDisplayClks(boxes), 1 | (1 << (i + 1))) << i;
        EXPECT_EQ(displayBoxes(1 << (i + 1)), boxes) << i;
    }
}

// Each popup kind owns one 4-bit group, lowest group first. Any set bit in a group checks its box,
// and encoding writes all four bits, so 0x1111 becomes 0xFFFF and 0x0010 becomes 0x00F0. A
// negative value, or one above 0xFFFF, shows no boxes at all.
TEST(OptionsModel, PopupGroupsAreWrittenWhole) {
    struct Case {
        std::int32_t stored;
        std::array<bool, kPopupKinds> shown;
        std::int32_t applied;
    } cases[] = {
        {0xFFFF, {true, true, true, true}, 0xFFFF},
        {0x0F0F, {true, false, true, false}, 0x0F0F},
        {0x1111, {true, true, true, true}, 0xFFFF},
        {0x0010, {false, true, false, false}, 0x00F0},
        {0x8000, {false, false, false, true}, 0xF000},
        {0, {false, false, false, false}, 0},
        {-1, {false, false, false, false}, 0},
        {0x10000, {false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(popupBoxes(c.stored), c.shown) << c.stored;
        EXPECT_EQ(encodePopupsWhat(c.shown), c.applied) << c.stored;
    }
}

TEST(OptionsModel, ApplyStoresTheOffsetAsTypedAndLeavesTheBarTranslucencyAlone) {
    TClockSettings s;
    s.clock_alpha_en = true;
    s.clock_alpha_val = 17;
    OptionsControls c = controlsFromSettings(s);
    c.offset = "1:5";
    c.negativeOffset = true;
    c.debug = false;
    c.colours = {1, 2, 3, 4, 5};
    c.trayIcon = true;
    c.translucentPopups = true;
    c.sound = true;
    // The offset text is stored unparsed, and the bar's own clock_alpha fields must come through
    // untouched.
    applyControls(c, s);
    EXPECT_EQ(s.dstoffset, "1:5");
    EXPECT_EQ(parseTimeOfDay(s.dstoffset), 3600 + 5 * 60); // the bar reads it the same way
    EXPECT_TRUE(s.negoff);
    EXPECT_FALSE(s.debg_mode);
    EXPECT_EQ((std::array<ColourValue, 5>{s.green, s.yellow, s.red, s.black, s.bg}),
              (std::array<ColourValue, 5>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(s.TNA_icon);
    EXPECT_TRUE(s.Popup_alpha_en);
    EXPECT_TRUE(s.play_sound);
    EXPECT_TRUE(s.clock_alpha_en);
    EXPECT_EQ(s.clock_alpha_val, 17);
}

// Default settings must fit inside every clamp and decode, or this round trip would change them.
TEST(OptionsModel, ShowThenApplyKeepsTheDefaults) {
    TClockSettings s;
    applyControls(controlsFromSettings(s), s);
    const TClockSettings defaults;
    EXPECT_EQ(s.display_clks, defaults.display_clks);
    EXPECT_EQ(s.popups_what, defaults.popups_what);
    EXPECT_EQ(s.popup_alpha_val, defaults.popup_alpha_val);
    EXPECT_EQ(s.popup_delay, defaults.popup_delay);
    EXPECT_EQ(s.bg, defaults.bg);
    EXPECT_EQ(s.black, defaults.black);
    EXPECT_EQ(s.debg_mode, defaults.debg_mode);
}

// Only levels 0..4 have a text. The delay text is 500ms plus 500ms per step: step 5 gives 3000ms
// and step 19 gives 10000ms.
TEST(OptionsModel, LevelAndDelayTexts) {
    const char* levels[] = {"0 - None", "1 - Last Minute Popups", "2 - Popups on red",
                            "3 - Popups on yellow", "4 - Popups on green"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(popupLevelText(i), levels[i]);
    EXPECT_EQ(popupLevelText(-1), std::nullopt);
    EXPECT_EQ(popupLevelText(5), std::nullopt);

    struct Case {
        int position;
        const char* text;
    } delays[] = {
        {0, "Popup Delay: 500ms"}, {5, "Popup Delay: 3000ms"}, {19, "Popup Delay: 10000ms"}};
    for (const Case& c : delays)
        EXPECT_EQ(popupDelayText(c.position), c.text);
}

// In every row the caption is the panel colour with its low 24 bits inverted and the top byte
// kept, whatever the panel: 0x00008000 gives 0x00FF7FFF, and 0xFF00000F gives 0xFFFFFFF0.
TEST(OptionsModel, CaptionColoursContrastWithTheirPanels) {
    struct Case {
        ColourPanel panel;
        ColourValue colour;
        ColourValue caption;
    } cases[] = {
        {ColourPanel::Green, 0x00008000, 0x00FF7FFF}, {ColourPanel::Yellow, 0x00008080, 0x00FF7F7F},
        {ColourPanel::Red, 0x000000FF, 0x00FFFF00},   {ColourPanel::Black, 0xFF000008, 0x00FFFFF7},
        {ColourPanel::Black, 0x00000000, 0x00FFFFFF}, {ColourPanel::Black, 0xFF00000F, 0xFFFFFFF0},
        {ColourPanel::Green, 0xFF000008, 0xFFFFFFF7}, {ColourPanel::Bg, 0xFF00000F, 0xFFFFFFF0},
        {ColourPanel::Bg, 0x00FFFFFF, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionColour(c.panel, c.colour), c.caption) << std::hex << c.colour;
}

TEST(OptionsModel, DefaultColoursAndTheRejectedOffsetMessage) {
    EXPECT_EQ(defaultPanelColours(), (std::array<ColourValue, 5>{0x00008000, 0x00008080, 0x000000FF,
                                                                 0xFF000008, 0xFF00000F}));
    EXPECT_EQ(offsetRejectedText("25:00:00"), "25:00:00 is not a valid time!");
    // The typed text always comes first, even when it is empty.
    EXPECT_EQ(offsetRejectedText(""), " is not a valid time!");
}

// The label is "Web: " plus the fetched text unchanged. The link arms only when that text differs
// from the current version "1.5.8" byte for byte, so a trailing newline or space arms it. A
// failure shows "Failed: " plus the last field, or just "Failed" when that field is empty; the
// middle field is never shown.
TEST(UpdateCheck, WhatTheLabelShows) {
    struct Case {
        FetchResult result;
        const char* label;
        bool arms;
    } cases[] = {
        {{FetchStatus::Text, "1.5.8", "", ""}, "Web: 1.5.8", false},
        {{FetchStatus::Text, "1.5.8\n", "", ""}, "Web: 1.5.8\n", true},
        {{FetchStatus::Text, "1.5.8 ", "", ""}, "Web: 1.5.8 ", true},
        {{FetchStatus::Text, "1.5.7", "", ""}, "Web: 1.5.7", true},
        {{FetchStatus::Text, "1.6.0", "", ""}, "Web: 1.6.0", true},
        {{FetchStatus::Timeout, "", "", ""}, "Timeout", false},
        {{FetchStatus::NotFound, "", "", ""}, "Not found", false},
        {{FetchStatus::Failed, "", "ERROR: NetworkError | h: refused", "connection refused"},
         "Failed: connection refused",
         false},
        {{FetchStatus::Failed, "", "ERROR: NetworkError | h: not found", "host not found"},
         "Failed: host not found",
         false},
        {{FetchStatus::Failed, "", "ERROR: NetworkError | odd", ""}, "Failed", false},
    };
    for (const Case& c : cases) {
        const CheckShown shown = updateCheckShown(c.result, "1.5.8");
        EXPECT_EQ(shown.label, c.label);
        EXPECT_EQ(shown.armsLink, c.arms) << c.label;
    }
}

TEST(UpdateCheck, AddressesUnderTheHomePage) {
    EXPECT_TRUE(homePage().ends_with("/"));
    EXPECT_TRUE(homePage().starts_with("http"));
    // Both addresses append to the base directly, so the base must end with a slash, as homePage
    // does.
    EXPECT_EQ(versionFileAddress("http://h/"), "http://h/version.txt");
    EXPECT_EQ(manualAddress("http://h/"), "http://h/manual/dudiraridav-readme.html");
}
