#include "ui/ColourMapping.h"

namespace dudi {
namespace {

struct SystemColourRole {
    int index;
    QPalette::ColorRole role;
};

// The Windows system colour numbers that have a counterpart in the desktop palette.
constexpr SystemColourRole kSystemColours[] = {
    {4, QPalette::Window},           // menu background
    {5, QPalette::Base},             // window background
    {7, QPalette::WindowText},       // menu text
    {8, QPalette::WindowText},       // window text
    {13, QPalette::Highlight},       // selection
    {14, QPalette::HighlightedText}, // selected text
    {15, QPalette::Button},          // button face
    {16, QPalette::Mid},             // button shadow
    {17, QPalette::PlaceholderText}, // grey text
    {18, QPalette::ButtonText},      // button text
    {20, QPalette::Light},           // button highlight
    {21, QPalette::Shadow},          // dark shadow
    {22, QPalette::Midlight},        // light edge
    {23, QPalette::ToolTipText},     // tip text
    {24, QPalette::ToolTipBase},     // tip background
    {26, QPalette::Link},            // hot-tracked item
    {29, QPalette::Highlight},       // menu selection
    {30, QPalette::Window},          // menu bar
};

} // namespace

QColor toQColor(ColourValue value, const QPalette& desktop) {
    if (isSystemColour(value)) {
        for (const auto& entry : kSystemColours)
            if (entry.index == systemColourIndex(value))
                return desktop.color(QPalette::Active, entry.role);
        // A number the desktop has no colour for reads as black there (0 from the system's
        // colour query), so texts in it stay visible on the bar.
        return QColor(0, 0, 0);
    }
    const Rgb rgb = rgbOf(value);
    return QColor(rgb.r, rgb.g, rgb.b);
}

} // namespace dudi
