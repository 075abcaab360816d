/*
 * Translates between the settings record and the options dialog's controls. controlsFromSettings
 * clamps the track bar values and unpacks the display and popup bit fields. applyControls packs
 * the controls into a fresh record and lets copyEditedSettings move only the dialog's settings
 * into the caller's record. The remaining functions supply the texts and colours that the dialog
 * shows.
 */
#include "core/OptionsModel.h"

#include <algorithm>

#include "core/SettingsSchema.h"

namespace dudi {
namespace {

constexpr const char* kLevelTexts[] = {"0 - None", "1 - Last Minute Popups", "2 - Popups on red",
                                       "3 - Popups on yellow", "4 - Popups on green"};

// In ColourPanel order; the last two entries are the named system colour constants rather than
// fixed RGB values.
constexpr std::array<ColourValue, kColourPanels> kDefaultColours{
    0x00008000, 0x00008080, 0x000000FF, kSystemWindowText, kSystemButtonFace};

constexpr ColourValue kNearWhiteCaption = ~kSystemWindowText;

} // namespace

int clampToRange(int value, TrackRange range) {
    return std::clamp(value, range.min, range.max);
}

OptionsControls controlsFromSettings(const TClockSettings& settings) {
    OptionsControls c;
    c.debug = settings.debg_mode;
    c.offset = settings.dstoffset;
    c.negativeOffset = settings.negoff;
    // A stored value outside the bar's positions is pulled to the nearest one, so a popuplevel of
    // 9 shows as 4.
    c.level = clampToRange(settings.popuplevel, kPopupLevelRange);
    c.delay = clampToRange(settings.popup_delay, kPopupDelayRange);
    for (std::size_t i = 0; i < kDisplayBoxes; ++i)
        c.display[i] = displayBit(settings.display_clks, static_cast<DisplayBit>(i + 1));
    c.colours = {settings.green, settings.yellow, settings.red, settings.black, settings.bg};
    for (std::size_t k = 0; k < kPopupKinds; ++k)
        c.popupKinds[k] = popupKindOn(settings.popups_what, static_cast<int>(k));
    c.trayIcon = settings.TNA_icon;
    c.translucentPopups = settings.Popup_alpha_en;
    c.alpha = clampToRange(settings.popup_alpha_val, kPopupAlphaRange);
    c.sound = settings.play_sound;
    return c;
}

std::int32_t encodeDisplayClks(const std::array<bool, kDisplayBoxes>& boxes) {
    // Starting at 1 sets bit 0 whatever the boxes; with only boxes 0 and 2 checked the result is 1
    // | 2 | 8 = 11.
    std::int32_t value = 1;
    for (std::size_t i = 0; i < kDisplayBoxes; ++i)
        if (boxes[i])
            value |= std::int32_t{1} << (i + 1);
    return value;
}

std::int32_t encodePopupsWhat(const std::array<bool, kPopupKinds>& kinds) {
    std::int32_t value = 0;
    for (std::size_t k = 0; k < kPopupKinds; ++k)
        if (kinds[k])
            value |= std::int32_t{0xF} << (4 * k);
    return value;
}

void applyControls(const OptionsControls& c, TClockSettings& settings) {
    // A default record receives the control values, and copyEditedSettings decides which of its
    // fields reach the caller's record.
    TClockSettings edited;
    edited.debg_mode = c.debug;
    edited.dstoffset = c.offset;
    edited.negoff = c.negativeOffset;
    edited.display_clks = encodeDisplayClks(c.display);
    edited.green = c.colours[0];
    edited.yellow = c.colours[1];
    edited.red = c.colours[2];
    edited.black = c.colours[3];
    edited.bg = c.colours[4];
    edited.TNA_icon = c.trayIcon;
    edited.popups_what = encodePopupsWhat(c.popupKinds);
    edited.popuplevel = c.level;
    edited.popup_delay = c.delay;
    edited.Popup_alpha_en = c.translucentPopups;
    edited.popup_alpha_val = c.alpha;
    edited.play_sound = c.sound;
    // The schema says which settings the dialog owns; the others keep what the record holds.
    copyEditedSettings(edited, settings);
}

std::optional<std::string> popupLevelText(int position) {
    if (position < 0 || position >= static_cast<int>(std::size(kLevelTexts)))
        return std::nullopt;
    return kLevelTexts[position];
}

std::string popupDelayText(int position) {
    // Position 19, the delay bar's maximum, gives "Popup Delay: 10000ms".
    return "Popup Delay: " + std::to_string((position + 1) * 500) + "ms";
}

const std::array<ColourValue, kColourPanels>& defaultPanelColours() {
    return kDefaultColours;
}

ColourValue captionColour(ColourPanel panel, ColourValue panelColour) {
    // Every other case flips the low 24 bits and keeps the top byte, so 0x00008000 gives
    // 0x00FF7FFF.
    if (panel == ColourPanel::Black && panelColour == kSystemWindowText)
        return kNearWhiteCaption;
    return panelColour ^ 0x00FFFFFFu;
}

std::string offsetRejectedText(std::string_view typed) {
    return std::string(typed) + " is not a valid time!";
}

} // namespace dudi
