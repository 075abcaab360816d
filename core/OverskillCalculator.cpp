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

std::array<std::string, kCombatSkills.size()> overskillValues(std::string_view xpText,
                                                              const LocaleFacts& locale) {
    const std::int32_t xp = parseInteger(xpText).value_or(0);
    std::array<std::string, kCombatSkills.size()> values;
    for (std::size_t i = 0; i < kCombatSkills.size(); ++i)
        values[i] = skillText(skillMicros(kCombatSkills[i], xp), locale.decimalSeparator);
    return values;
}

} // namespace dudi
