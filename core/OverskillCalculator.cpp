/*
 * Turns the XP edit's text into the five skill values as four-decimal texts that use the locale's
 * decimal separator. If readInteger reports a fault other than empty input, the result is a
 * problem text instead.
 */
#include "core/OverskillCalculator.h"

#include "core/DecimalText.h"
#include "core/IntegerText.h"

namespace dudi {

std::string skillText(std::int64_t micros, std::string_view decimalSeparator) {
    const bool negative = micros < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
    return fixedDecimalText(negative, std::to_string(magnitude), 6, 4, decimalSeparator);
}

OverskillValues overskillValues(std::string_view xpText, const LocaleFacts& locale) {
    const auto reading = readInteger(xpText);
    const auto* fault = std::get_if<InputFault>(&reading);
    OverskillValues result;
    if (fault && *fault != InputFault::Empty) {
        result.problem = "XP: " + std::string(inputFaultText(*fault));
        return result;
    }
    // An empty edit counts as zero XP, so each skill shows its base; for example, Tactics gives
    // "32.0000".
    const std::int32_t xp = fault ? 0 : std::get<std::int32_t>(reading);
    for (std::size_t i = 0; i < kCombatSkills.size(); ++i)
        result.values[i] = skillText(skillMicros(kCombatSkills[i], xp), locale.decimalSeparator);
    return result;
}

} // namespace dudi
