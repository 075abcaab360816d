#pragma once
// Every persistent setting of the clock bar, named as it is stored.

#include <cstdint>
#include <string>

#include "core/ColourValue.h"

namespace dudi {

inline constexpr const char* installed_version = "1.5.8";

struct TClockSettings {
    std::string dstoffset = "00:00:00";
    bool negoff = false;
    std::int32_t display_clks = 63;
    std::int32_t popuplevel = 0;
    std::int32_t popups_what = 0xFFFF;
    ColourValue green = 0x00008000;
    ColourValue yellow = 0x00008080;
    ColourValue red = 0x000000FF;
    ColourValue bg = kSystemButtonFace;
    ColourValue black = kSystemWindowText;
    std::int32_t popup_delay = 5;
    bool TNA_icon = false;
    bool debg_mode = true;
    bool Popup_alpha_en = false;
    std::int32_t popup_alpha_val = 255;
    bool clock_alpha_en = false;
    std::int32_t clock_alpha_val = 255;
    bool play_sound = false;
    /// How alerts are shown (AlertDisplay): 0 as the desktop suits, 1 the own pop-up, 2 a
    /// desktop notification, 3 both.
    std::int32_t popup_display = 0;
    /// The seconds of the correction that Clock Sync folded in for a clock it could not set.
    std::int32_t folded_offset = 0;
    // Where the player last left each window: "x,y" of its frame's top-left corner, empty
    // until the window has been moved.
    std::string options_pos;
    std::string apcalc_pos;
    std::string fundparser_pos;
    std::string cloakcalc_pos;
    std::string overskill_pos;
    std::string clocksync_pos;
};

/// Gives every member its default except negoff and debg_mode, which creation sets itself.
void setDefaults(TClockSettings& settings);

/// The meaning of each bit of display_clks.
enum class DisplayBit {
    Time = 0,
    Gmt = 1,
    Ap = 2,
    Building = 3,
    Planet = 4,
    Starbase = 5,
    EMatter = 6,
    Tools = 7,
    News = 8,
    Control = 9,
    OldColours = 10,
    Alliances = 11,
    Monster = 12,
    OnTop = 13,
};

inline bool displayBit(std::int32_t displayClks, DisplayBit bit) {
    return ((static_cast<std::uint32_t>(displayClks) >> static_cast<int>(bit)) & 1u) != 0;
}

/// Group k (0 building, 1 planet, 2 starbase, 3 E-matter) of popups_what, taken with signed
/// truncating division so that a negative value enables no kind.
int popupGroup(std::int32_t popupsWhat, int k);

/// Whether kind k may raise pop-ups.
inline bool popupKindOn(std::int32_t popupsWhat, int k) {
    return popupGroup(popupsWhat, k) > 0;
}

} // namespace dudi
