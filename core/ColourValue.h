#pragma once
// Colour values as stored: 0x00BBGGRR for an RGB colour, 0xFF0000nn for system colour nn.

#include <cstdint>

namespace dudi {

using ColourValue = std::uint32_t;

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr ColourValue kSystemButtonFace = 0xFF00000F;
inline constexpr ColourValue kSystemWindowText = 0xFF000008;

inline constexpr bool isSystemColour(ColourValue v) {
    return (v >> 24) == 0xFF;
}
inline constexpr int systemColourIndex(ColourValue v) {
    return static_cast<int>(v & 0xFF);
}

/// The RGB part of a value; the top byte is ignored (a value with another top byte than
/// 0x00 or 0xFF is shown by its low three bytes rather than refused).
inline constexpr Rgb rgbOf(ColourValue v) {
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
            static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

inline constexpr ColourValue rgbValue(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColourValue{r} | (ColourValue{g} << 8) | (ColourValue{b} << 16);
}

} // namespace dudi
