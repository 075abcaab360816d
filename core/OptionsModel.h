#pragma once
// What the options dialog shows of the settings record and how its controls go back into it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ClockSettings.h"
#include "core/ColourValue.h"

namespace dudi {

/// The display check boxes stand for bits 1 to 13 of display_clks, in rising order.
inline constexpr std::size_t kDisplayBoxes = 13;
/// Building, planet, starbase, E-matter: the four groups of popups_what.
inline constexpr std::size_t kPopupKinds = 4;
inline constexpr std::size_t kColourPanels = 5;

/// The colour panels in the dialog's order.
enum class ColourPanel { Green, Yellow, Red, Black, Bg };

/// The positions a track bar can take.
struct TrackRange {
    int min, max;
};
inline constexpr TrackRange kPopupLevelRange{0, 4};
inline constexpr TrackRange kPopupDelayRange{0, 19};
inline constexpr TrackRange kPopupAlphaRange{64, 255};

/// The dialog's edited copy of the settings, one member per control.
struct OptionsControls {
    bool debug = false;
    std::string offset;
    bool negativeOffset = false;
    int level = 0;
    int delay = 0;
    std::array<bool, kDisplayBoxes> display{};
    /// Green, yellow, red, black, background.
    std::array<ColourValue, kColourPanels> colours{};
    std::array<bool, kPopupKinds> popupKinds{};
    bool trayIcon = false;
    bool translucentPopups = false;
    int alpha = kPopupAlphaRange.min;
    bool sound = false;
};

/// The nearest position a track bar of the range can hold.
int clampToRange(int value, TrackRange range);

/// The controls as a fresh show fills them: track bars clamped, bits and groups decoded.
OptionsControls controlsFromSettings(const TClockSettings& settings);

/// 1 (local time, always shown) plus bit 1..13 for each checked box; other bits are dropped.
std::int32_t encodeDisplayClks(const std::array<bool, kDisplayBoxes>& boxes);

/// 0x000F, 0x00F0, 0x0F00, 0xF000 for each checked kind.
std::int32_t encodePopupsWhat(const std::array<bool, kPopupKinds>& kinds);

/// Copies the controls into the settings the schema marks as the dialog's; the offset is stored
/// as typed. The caller has checked the offset already (and replaced a text that does not read).
void applyControls(const OptionsControls& controls, TClockSettings& settings);

/// "0 - None" .. "4 - Popups on green"; nothing for a position outside 0..4.
std::optional<std::string> popupLevelText(int position);

/// "Popup Delay: 500ms" for position 0, (position + 1) * 500 in general.
std::string popupDelayText(int position);

/// The five panel colours that "Defaults" restores.
const std::array<ColourValue, kColourPanels>& defaultPanelColours();

/// The colour of a panel's caption: the panel colour with its low 24 bits inverted, except the
/// "Black" panel at the system window-text colour, whose caption is near-white.
ColourValue captionColour(ColourPanel panel, ColourValue panelColour);

/// The message of an offset that does not read as a time of day.
std::string offsetRejectedText(std::string_view typed);

} // namespace dudi
