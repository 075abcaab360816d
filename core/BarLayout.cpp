/*
 * Turns a display_clks mask into pixel positions: each shown panel before Control is placed left
 * to right with a one-pixel gap, then two pixels, the option button, two more, and Control last
 * with two after it; the running x ends as the client width.
 */
#include "core/BarLayout.h"

#include "core/ClockSettings.h"

namespace dudi {
namespace {

// The display bit of each panel, in placement order.
constexpr DisplayBit kPanelBits[kBarPanels] = {
    DisplayBit::Time,   DisplayBit::Gmt,      DisplayBit::Ap,        DisplayBit::Building,
    DisplayBit::Planet, DisplayBit::Starbase, DisplayBit::EMatter,   DisplayBit::Monster,
    DisplayBit::Tools,  DisplayBit::News,     DisplayBit::Alliances, DisplayBit::Control,
};

} // namespace

BarLayout layoutBar(std::int32_t displayClks) {
    BarLayout layout;
    int x = 0;
    const auto control = static_cast<std::size_t>(BarPanel::Control);
    for (std::size_t i = 0; i < control; ++i) {
        if (!displayBit(displayClks, kPanelBits[i]))
            continue;
        layout.panelX[i] = x;
        x += kPanelWidths[i] + 1;
    }
    // Example: mask 3 shows Time at 0 and Gmt at 43, x reaches 128, the button sits at 130 and the
    // client width comes to 146.
    x += 2;
    layout.optbtnX = x;
    x += kOptButtonWidth + 2;
    if (displayBit(displayClks, DisplayBit::Control)) {
        layout.panelX[control] = x;
        x += kPanelWidths[control] + 2;
    }
    layout.clientWidth = x;
    layout.oldColours = displayBit(displayClks, DisplayBit::OldColours);
    layout.onTop = displayBit(displayClks, DisplayBit::OnTop);
    return layout;
}

} // namespace dudi
