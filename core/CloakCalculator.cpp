/*
 * Works out how likely a ship is to stay hidden: cloakTable reads the size and skill texts, then
 * for each terrain cloakOdds turns a detection value into one-attempt and three-attempt
 * percentages, and percentText writes each with two decimals and the locale's separator.
 */
#include "core/CloakCalculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/DecimalText.h"

namespace dudi {
namespace {

struct CloakingDevice {
    const char* name;
    double reduction;
};

// Indexed by the track-bar position; the reduction is in points off the 0 to 100 detection value.
constexpr std::array<CloakingDevice, kCloakDevicePositions> kDevices{{
    {"No Cloaking Device", 0},
    {"Standard Cloaking Device", 30},
    {"Advanced Cloaking Device", 40},
}};

bool knownDevice(int position) {
    return position >= 0 && position < kCloakDevicePositions;
}

// The detection value v, 0 to 100, each step rounded to a double.
double detection(double size, double skill, double terrainFactor, int devicePosition) {
    // Size 10, skill 50 on Nebula (factor 4) gives 10 × 4 / 5 = 8; with no device the odds are 92
    // and 100 - 100 × 0.08³ = 99.9488, while the standard device's 30 takes it below 0, so both
    // odds become 100.
    double x = size * terrainFactor / (skill / 10);
    // A zero size over a skill so small that a tenth of it is zero: 0 / 0, nothing to see.
    if (std::isnan(x))
        return 0;
    if (x > 100)
        x = 100;
    x = x - cloakingDeviceReduction(devicePosition);
    return x < 0 ? 0 : x;
}

} // namespace

std::string cloakingDeviceName(int position) {
    return knownDevice(position) ? kDevices[static_cast<std::size_t>(position)].name : "Error";
}

double cloakingDeviceReduction(int position) {
    return knownDevice(position) ? kDevices[static_cast<std::size_t>(position)].reduction : 0;
}

CloakOdds cloakOdds(double size, double skill, double terrainFactor, int devicePosition) {
    const long double v = detection(size, skill, terrainFactor, devicePosition);
    const long double share = v / 100;
    return {100 - v, 100 - 100 * (share * share * share)};
}

std::string percentText(long double value, std::string_view decimalSeparator) {
    // 18 significant digits: "d.ddddddddddddddddde±x".
    char buffer[64];
    // One digit, a point and 17 decimals: 92 becomes "9.20000000000000000e+01", whose 18 digits
    // with scale 18 - 1 - 1 = 16 stand for 92.0000000000000000 before fixedDecimalText rounds
    // them.
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    const std::string_view text = buffer;
    const bool negative = text.front() == '-';
    const std::string_view mantissa = text.substr(negative ? 1 : 0, text.find('e'));
    const int exponent = std::atoi(buffer + text.find('e') + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    const int scale = static_cast<int>(digits.size()) - 1 - exponent;
    return fixedDecimalText(negative, digits, scale, 2, decimalSeparator) + "%";
}

CloakTable cloakTable(std::string_view sizeText, std::string_view skillText, int devicePosition,
                      const LocaleFacts& locale) {
    CloakTable table;
    double values[2] = {};
    const std::pair<const char*, std::string_view> edits[2] = {{"Size", sizeText},
                                                               {"Skill", skillText}};
    for (std::size_t i = 0; i < 2; ++i) {
        // An empty edit keeps its value 0; any other fault stops at once with the first failing
        // edit named, the size before the skill.
        const auto reading = readDecimal(edits[i].second, locale.decimalSeparator);
        if (const auto* fault = std::get_if<InputFault>(&reading)) {
            if (*fault != InputFault::Empty) {
                table.problem =
                    std::string(edits[i].first) + ": " + std::string(inputFaultText(*fault));
                return table;
            }
        } else {
            values[i] = std::get<double>(reading);
        }
    }
    const double size = values[0];
    // A skill of zero would divide by zero: it counts as the least skill there is.
    const double skill = values[1] == 0 ? 1 : values[1];
    for (std::size_t i = 0; i < kTerrains.size(); ++i) {
        const CloakOdds odds = cloakOdds(size, skill, kTerrains[i].factor, devicePosition);
        table.rows[i] = {percentText(odds.single, locale.decimalSeparator),
                         percentText(odds.triple, locale.decimalSeparator)};
    }
    return table;
}

} // namespace dudi
