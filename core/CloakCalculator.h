#pragma once
// The cloaking calculator: for a ship size, a cloaking skill and a fitted device, the chance
// to stay hidden on each kind of terrain, for one attempt and for three in a row.

#include <array>
#include <string>
#include <string_view>

#include "core/LocaleFacts.h"

namespace dudi {

struct Terrain {
    const char* name;
    double factor;
};

inline constexpr std::array<Terrain, 6> kTerrains{{{"Energy", 1},
                                                   {"Viral Cloud", 2},
                                                   {"Nebula", 4},
                                                   {"Asteroids", 8},
                                                   {"Space", 12},
                                                   {"EM", 50}}};

inline constexpr const char* kSingleHeader = "single";
inline constexpr const char* kTripleHeader = "x3";

/// Track-bar positions of the devices: 0 none, 1 standard, 2 advanced.
inline constexpr int kCloakDevicePositions = 3;

/// The device's name for a track-bar position, "Error" for any other position.
std::string cloakingDeviceName(int position);

/// Points the device takes off the detection value; 0 for an unknown position.
double cloakingDeviceReduction(int position);

/// Percentages before they are written, computed in extended precision.
struct CloakOdds {
    long double single;
    long double triple;
};

/// The odds on one terrain. The detection value size × factor / (skill / 10) is capped at
/// 100 before the device's reduction and never goes below 0.
CloakOdds cloakOdds(double size, double skill, double terrainFactor, int devicePosition);

/// "66.88%": two decimals, halves of the value's 18-digit decimal rounded away from zero.
std::string percentText(long double value, std::string_view decimalSeparator);

struct CloakRow {
    std::string single;
    std::string triple;
};

struct CloakTable {
    /// Why an edit cannot be read ("Skill: not a number"), the size first; empty with an
    /// answer.
    std::string problem;
    /// In the order of kTerrains; empty texts with a problem.
    std::array<CloakRow, kTerrains.size()> rows;
};

/// The table for the texts of the size and skill edits: an empty size counts as 0, an empty
/// or zero skill as 1.
CloakTable cloakTable(std::string_view sizeText, std::string_view skillText, int devicePosition,
                      const LocaleFacts& locale);

} // namespace dudi
