#include "ui/ColourMapping.h"

namespace dudi {
namespace {

struct SystemColourRole {
    int index;
    QPalette::ColorRole role;
};

// The Windows system colour numbers that have a counterpart in the desktop palette.
constexpr SystemColourRole kSystemColours[] = {
    {5, QPalette::Base},             // window background
    {7, QPalette::WindowText},       // menu text
    {8, QPalette::WindowText},       // window text
    {13, QPalette::Highlight},       // selection
    {14, QPalette::HighlightedText}, // selected text
    {15, QPalette::Button},          // button face
    {16, QPalette::Mid},             // button shadow
    {18, QPalette::ButtonText},      // button text
    {20, QPalette::Light},           // button highlight
    {23, QPalette::ToolTipText},     // tip text
    {24, QPalette::ToolTipBase},     // tip background
    {26, QPalette::Link},            // hot-track (link) text
};

} // namespace

QColor toQColor(ColourValue value, const QPalette& desktop) {
    if (isSystemColour(value)) {
        for (const auto& entry : kSystemColours)
            if (entry.index == systemColourIndex(value))
                return desktop.color(QPalette::Active, entry.role);
        // A number the desktop has no role for: the dialog surface keeps the bar readable.
        return desktop.color(QPalette::Active, QPalette::Window);
    }
    const Rgb rgb = rgbOf(value);
    return QColor(rgb.r, rgb.g, rgb.b);
}

} // namespace dudi
