/*
 * Holds constant tables that place the options dialog's check boxes and colour panels. Each entry
 * gives an object name, a visible caption and a position, and check boxes also give a group and an
 * optional hint. The display table is in display_clks bit order, so an entry's index decides which
 * bit its box stands for. Entries are grouped by their Group value, not by the table they sit in:
 * chk_old_colors is in the display table at bit 10 but belongs to ColourGroup.
 */
#pragma once
// Where the options dialog's check boxes and colour panels stand, with their captions.

#include "core/OptionsModel.h"

namespace dudi::options {

// The frame of the dialog a box is drawn in.
enum Group { OffsetGroup, DisplayGroup, PopupGroup, ColourGroup, UpdateGroup };

struct BoxSpec {
    const char* name;
    const char* caption;
    // An extra explanation for the box, or null where there is none. Only chk_old_colors has one
    // in the display table.
    const char* hint;
    Group group;
    // The box's position in pixels. It is read together with its group, since boxes of different
    // groups reuse nearby coordinates.
    int x, y;
};

// The display check boxes, bits 1 to 13 of display_clks in rising order.
constexpr BoxSpec kDisplayBoxSpecs[kDisplayBoxes] = {
    {"shw_gmt", "Show GMT", nullptr, DisplayGroup, 8, 16},
    {"shw_ap", "Show AP", nullptr, DisplayGroup, 104, 16},
    {"shw_bld", "Show Buildings", nullptr, DisplayGroup, 208, 16},
    {"shw_plan", "Show Planet", nullptr, DisplayGroup, 8, 32},
    {"shw_sb", "Show Starbases", nullptr, DisplayGroup, 104, 32},
    {"shw_em", "Show Ematter", nullptr, DisplayGroup, 208, 32},
    {"shw_tools", "Show Tools", nullptr, DisplayGroup, 8, 48},
    {"shw_news", "Show News", nullptr, DisplayGroup, 104, 48},
    {"shw_cntrl", "Show Control Fields", nullptr, DisplayGroup, 208, 48},
    {"chk_old_colors", "Use old color scheme", "use black/red only", ColourGroup, 8, 46},
    {"shw_ally", "Show Alliances", nullptr, DisplayGroup, 8, 64},
    {"shw_monster", "Show Monsters", nullptr, DisplayGroup, 104, 64},
    {"opt_top", "Allways on Top", nullptr, DisplayGroup, 8, 80},
};

// Building, planet, starbase, E-matter.
constexpr BoxSpec kPopupBoxSpecs[kPopupKinds] = {
    {"pp_B", "Buildings", nullptr, PopupGroup, 16, 72},
    {"pp_P", "Planet", nullptr, PopupGroup, 88, 72},
    {"pp_S", "Starbase", nullptr, PopupGroup, 160, 72},
    {"pp_E", "Exotic Matter", nullptr, PopupGroup, 232, 72},
};

// A colour panel is given only a horizontal position; no row is stored per panel.
struct PanelSpec {
    const char* name;
    const char* caption;
    int x;
};

// Five panels spaced 48 pixels apart, at x 8, 56, 104, 152 and 200.
constexpr PanelSpec kColourPanelSpecs[kColourPanels] = {
    {"color_green", "Green", 8},   {"color_yellow", "Yellow", 56}, {"color_red", "Red", 104},
    {"color_black", "Black", 152}, {"color_bg", "BG", 200},
};

} // namespace dudi::options
