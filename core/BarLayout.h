#pragma once
// Where each panel of the bar goes for a display_clks value.

#include <array>
#include <cstdint>
#include <optional>

namespace dudi {

/// The bar's panels in placement order (monster sits after E-matter, before the buttons).
enum class BarPanel {
    Time,
    Gmt,
    Ap,
    Building,
    Planet,
    Starbase,
    EMatter,
    Monster,
    Tools,
    News,
    Alliances,
    Control
};
inline constexpr std::size_t kBarPanels = 12;

inline constexpr int kPanelWidths[kBarPanels] = {42, 84, 66, 58, 58, 58, 58, 58, 12, 12, 12, 26};
inline constexpr int kOptButtonWidth = 14;
inline constexpr int kBarClientHeight = 15;

struct BarLayout {
    std::array<std::optional<int>, kBarPanels> panelX; // nothing: the panel is hidden
    int optbtnX = 0;
    int clientWidth = 0;
    bool oldColours = false;
    bool onTop = false;

    bool visible(BarPanel p) const { return panelX[static_cast<std::size_t>(p)].has_value(); }
};

BarLayout layoutBar(std::int32_t displayClks);

} // namespace dudi
