#pragma once
// The overskilling calculator: five combat skills, each growing from its own base by the
// same amount per experience point.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocaleFacts.h"

namespace dudi {

struct CombatSkill {
    const char* name;
    std::int64_t base;
};

inline constexpr std::array<CombatSkill, 5> kCombatSkills{{{"Tactics", 32},
                                                           {"Hit accuracy", 42},
                                                           {"Maneuver", 32},
                                                           {"Weaponery", 20},
                                                           {"Engineering", 15}}};

/// Growth per experience point in millionths of a skill point (0.000131).
inline constexpr std::int64_t kSkillMicrosPerXp = 131;

/// A skill's value for an XP amount, in millionths: exact, whatever the amount.
inline std::int64_t skillMicros(const CombatSkill& skill, std::int32_t xp) {
    return skill.base * 1'000'000 + kSkillMicrosPerXp * xp;
}

/// "32.0066": four decimals, halves rounded away from zero.
std::string skillText(std::int64_t micros, std::string_view decimalSeparator);

struct OverskillValues {
    /// Why the XP edit cannot be read ("XP: not a whole number"); empty with an answer.
    std::string problem;
    /// In the order of kCombatSkills; empty texts with a problem.
    std::array<std::string, kCombatSkills.size()> values;
};

/// The five values for the text of the XP edit; an empty edit counts as 0 XP.
OverskillValues overskillValues(std::string_view xpText, const LocaleFacts& locale);

} // namespace dudi
