/*
 * Checks overskillValues, which turns an XP text into one four-decimal value per combat skill, and
 * the helpers it uses, which work in exact millionths. The cases pin down the parse rules for the
 * text, the reported problems, the locale's decimal separator, and the order and bases of
 * kCombatSkills.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/OverskillCalculator.h"

namespace {

using Values = std::array<std::string, 5>;

const dudi::LocaleFacts kPoint{};
// A locale whose decimal separator, the third field, is a comma; WritesTheLocaleSeparator uses it.
const dudi::LocaleFacts kComma{"HH:mm:ss", "dd.MM.yyyy", ",", "", ""};

const Values kBase{"32.0000", "42.0000", "32.0000", "20.0000", "15.0000"};

TEST(OverskillCalculator, SkillsInTheirOrderWithTheirBases) {
    const char* names[] = {"Tactics", "Hit accuracy", "Maneuver", "Weaponery", "Engineering"};
    const std::int64_t bases[] = {32, 42, 32, 20, 15};
    for (std::size_t i = 0; i < dudi::kCombatSkills.size(); ++i) {
        EXPECT_STREQ(dudi::kCombatSkills[i].name, names[i]);
        EXPECT_EQ(dudi::kCombatSkills[i].base, bases[i]);
    }
}

// Each skill gains 131 millionths per XP over its base. So 50 XP adds 6550 millionths, shown
// rounded as .0066, and 1000000 XP adds exactly 131. A "$" prefix reads hex, so "$32" is 50, and
// leading blanks are skipped.
TEST(OverskillCalculator, ExampleRows) {
    struct Case {
        const char* xp;
        Values values;
    } cases[] = {
        {"0", kBase},
        {"50", {"32.0066", "42.0066", "32.0066", "20.0066", "15.0066"}},
        {"50000", {"38.5500", "48.5500", "38.5500", "26.5500", "21.5500"}},
        {"123456", {"48.1727", "58.1727", "48.1727", "36.1727", "31.1727"}},
        {"1000000", {"163.0000", "173.0000", "163.0000", "151.0000", "146.0000"}},
        {"-500", {"31.9345", "41.9345", "31.9345", "19.9345", "14.9345"}},
        {"-50", {"31.9935", "41.9935", "31.9935", "19.9935", "14.9935"}},
        {"$32", {"32.0066", "42.0066", "32.0066", "20.0066", "15.0066"}},
        {"  50", {"32.0066", "42.0066", "32.0066", "20.0066", "15.0066"}},
        {"2147483647", {"281352.3578", "281362.3578", "281352.3578", "281340.3578", "281335.3578"}},
        {"-2147483648",
         {"-281288.3579", "-281278.3579", "-281288.3579", "-281300.3579", "-281305.3579"}},
        // Engineering lands 24 millionths below zero: shown as zero, without a sign.
        {"-114504", {"17.0000", "27.0000", "17.0000", "5.0000", "0.0000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dudi::overskillValues(c.xp, kPoint).values, c.values) << c.xp;
}

// Blank text is not a problem: it gives the bases and an empty problem text.
TEST(OverskillCalculator, EmptyTextCountsAsZero) {
    for (const char* xp : {"", "   "}) {
        EXPECT_EQ(dudi::overskillValues(xp, kPoint).values, kBase) << '"' << xp << '"';
        EXPECT_EQ(dudi::overskillValues(xp, kPoint).problem, "") << '"' << xp << '"';
    }
}

// Trailing blanks, fractions and a lone sign are not whole numbers, and anything outside the
// 32-bit range is too large. In either case all five values stay empty.
TEST(OverskillCalculator, TextThatIsNotAnIntegerSaysWhyInsteadOfValues) {
    const struct {
        const char* xp;
        const char* problem;
    } cases[] = {
        {"12a", "XP: not a whole number"}, {"a", "XP: not a whole number"},
        {"50 ", "XP: not a whole number"}, {"1.5", "XP: not a whole number"},
        {"-", "XP: not a whole number"},   {"xp_in", "XP: not a whole number"},
        {"2147483648", "XP: too large"},   {"-2147483649", "XP: too large"},
        {"99999999999", "XP: too large"},
    };
    for (const auto& c : cases) {
        const dudi::OverskillValues result = dudi::overskillValues(c.xp, kPoint);
        EXPECT_EQ(result.problem, c.problem) << '"' << c.xp << '"';
        EXPECT_EQ(result.values, Values{}) << '"' << c.xp << '"';
    }
}

TEST(OverskillCalculator, WritesTheLocaleSeparator) {
    EXPECT_EQ(dudi::overskillValues("50", kComma).values,
              (Values{"32,0066", "42,0066", "32,0066", "20,0066", "15,0066"}));
}

TEST(OverskillCalculator, ValuesAreExactMillionths) {
    // 32 * 1000000 + 131 * 50 = 32006550. At the int32 minimum, 15000000 - 131 * 2147483648 still
    // fits easily in 64 bits.
    EXPECT_EQ(dudi::skillMicros(dudi::kCombatSkills[0], 50), 32'006'550);
    EXPECT_EQ(dudi::skillMicros(dudi::kCombatSkills[4], -2147483648), -281'305'357'888);
    EXPECT_EQ(dudi::skillText(32'006'550, "."), "32.0066");
    // INT64_MIN millionths is -9223372036854.775808, shown to four places.
    EXPECT_EQ(dudi::skillText(INT64_MIN, "."), "-9223372036854.7758");
}

} // namespace
