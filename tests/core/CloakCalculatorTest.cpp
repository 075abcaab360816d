/*
 * Checks the cloaking table built from a typed size, a typed skill, a device position and a
 * locale, with one row per terrain and each row holding a single and an x3 percentage. The
 * expected numbers fit a detection of size times the terrain factor over a tenth of the skill.
 * That detection is capped at 100, lowered by the device's reduction and floored at zero. The
 * single cell is what is left of 100, and the x3 cell is one minus the cube of the detection
 * fraction. Texts that cannot be read give a problem message and empty cells instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CloakCalculator.h"

namespace {

// Default facts write a point as the decimal separator, as every case without a locale argument
// shows.
const dudi::LocaleFacts kPoint{};
// Differs from kPoint by the comma in its third field, which the cloak code reads and writes as
// the decimal separator.
const dudi::LocaleFacts kComma{"HH:mm:ss", "dd.MM.yyyy", ",", "", ""};

// Each terrain's "single / x3" texts, in the order of the table's rows.
std::vector<std::string> cells(const char* size, const char* skill, int device,
                               const dudi::LocaleFacts& locale = kPoint) {
    std::vector<std::string> out;
    const dudi::CloakTable table = dudi::cloakTable(size, skill, device, locale);
    // An unexpected problem fails the test here, but the rows are still gathered so the caller's
    // comparison reports them too.
    EXPECT_EQ(table.problem, "") << size << " " << skill;
    for (const dudi::CloakRow& row : table.rows)
        out.push_back(row.single + " / " + row.triple);
    return out;
}

// A table whose every terrain shows the same cell, sized from kTerrains so it follows the row
// count.
std::vector<std::string> allRows(const std::string& cell) {
    return std::vector<std::string>(dudi::kTerrains.size(), cell);
}

// Pins the row order the other tests index into: row 0 is Energy with factor 1, and row 1 is Viral
// Cloud with factor 2.
TEST(CloakCalculator, TerrainsInTableOrder) {
    const char* names[] = {"Energy", "Viral Cloud", "Nebula", "Asteroids", "Space", "EM"};
    const double factors[] = {1, 2, 4, 8, 12, 50};
    for (std::size_t i = 0; i < dudi::kTerrains.size(); ++i) {
        EXPECT_STREQ(dudi::kTerrains[i].name, names[i]);
        EXPECT_EQ(dudi::kTerrains[i].factor, factors[i]);
    }
}

TEST(CloakCalculator, WorkedTables) {
    struct Case {
        const char* size;
        const char* skill;
        int device;
        std::vector<std::string> rows;
    } cases[] = {
        {"33",
         "10",
         0,
         {"67.00% / 96.41%", "34.00% / 71.25%", "0.00% / 0.00%", "0.00% / 0.00%", "0.00% / 0.00%",
          "0.00% / 0.00%"}},
        {"33",
         "10",
         1,
         {"97.00% / 100.00%", "64.00% / 95.33%", "30.00% / 65.70%", "30.00% / 65.70%",
          "30.00% / 65.70%", "30.00% / 65.70%"}},
        {"33",
         "10",
         2,
         {"100.00% / 100.00%", "74.00% / 98.24%", "40.00% / 78.40%", "40.00% / 78.40%",
          "40.00% / 78.40%", "40.00% / 78.40%"}},
        {"100",
         "50",
         0,
         {"80.00% / 99.20%", "60.00% / 93.60%", "20.00% / 48.80%", "0.00% / 0.00%", "0.00% / 0.00%",
          "0.00% / 0.00%"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cells(c.size, c.skill, c.device), c.rows)
            << "size " << c.size << ", skill " << c.skill << ", device " << c.device;
}

// Both halves are exact in binary, so only the rounding rule decides the last digit: 66.875 goes
// up to 66.88 and 66.625 to 66.63.
TEST(CloakCalculator, HalvesOfTheShownValueRoundAwayFromZero) {
    // Detection 33.125 and 33.375 on Energy: 66.875 and 66.625 left, exact in binary.
    EXPECT_EQ(cells("33.125", "10", 0)[0].substr(0, 6), "66.88%");
    EXPECT_EQ(cells("33.375", "10", 0)[0].substr(0, 6), "66.63%");
    EXPECT_EQ(dudi::percentText(66.875L, "."), "66.88%");
    EXPECT_EQ(dudi::percentText(66.625L, "."), "66.63%");
    // The smallest half still rounds up to 0.01 rather than down to zero, and 99.999 carries over
    // into 100.00%.
    EXPECT_EQ(dudi::percentText(0.005L, "."), "0.01%");
    EXPECT_EQ(dudi::percentText(0.0L, "."), "0.00%");
    EXPECT_EQ(dudi::percentText(100.0L, "."), "100.00%");
    EXPECT_EQ(dudi::percentText(99.999L, "."), "100.00%");
}

TEST(CloakCalculator, SkillThatIsZeroOrEmptyCountsAsOne) {
    // Size 5 with skill 1: Energy sees 50, every other terrain is capped at 100.
    std::vector<std::string> skillOne = allRows("0.00% / 0.00%");
    // 87.50% is 1 − 0.5³, the chance of escaping in three tries when each is seen half the time.
    skillOne[0] = "50.00% / 87.50%";
    // Every spelling of zero below must give exactly this table; a blank text and a signed zero
    // count as one too.
    ASSERT_EQ(cells("5", "1", 0), skillOne);
    // 1e-400 is closer to zero than any double: it reads as zero.
    for (const char* skill : {"0", "-0", "0.0", "0e5", "", "  ", "1e-400", "-1e-400"})
        EXPECT_EQ(cells("5", skill, 0), skillOne) << '"' << skill << '"';
}

// A zero size detects nothing, so both columns show 100.00% on every terrain; blanks and an
// underflowing 1e-999 read as that zero.
TEST(CloakCalculator, EmptySizeCountsAsZero) {
    for (const char* size : {"", "   ", "0", "1e-999"})
        EXPECT_EQ(cells(size, "10", 0), allRows("100.00% / 100.00%")) << '"' << size << '"';
}

// A size or skill that cannot be read yields a problem named after the field and the kind of
// fault. The size is checked first, so the last case, where both are wrong, reports only the size.
TEST(CloakCalculator, EditsThatCannotBeReadSayWhyInsteadOfATable) {
    const struct {
        const char* size;
        const char* skill;
        const dudi::LocaleFacts& locale;
        const char* problem;
    } cases[] = {
        {"abc", "10", kPoint, "Size: not a number"},
        {"3x", "10", kPoint, "Size: not a number"},
        {".", "10", kPoint, "Size: not a number"},
        {"1e", "10", kPoint, "Size: not a number"},
        {"0x10", "10", kPoint, "Size: not a number"},
        {"3.5", "10", kComma, "Size: not a number"}, // a point where the locale writes a comma
        {"1e400", "10", kPoint, "Size: too large"},
        {"-1e400", "10", kPoint, "Size: too large"},
        {"1000e306", "10", kPoint, "Size: too large"},
        {"33", "abc", kPoint, "Skill: not a number"},
        {"33", "1a", kPoint, "Skill: not a number"},
        {"33", "1 0", kPoint, "Skill: not a number"},
        {"33", "1e99999999999999999999", kPoint, "Skill: too large"},
        {"abc", "1e400", kPoint, "Size: not a number"},
    };
    for (const auto& c : cases) {
        const dudi::CloakTable table = dudi::cloakTable(c.size, c.skill, 0, c.locale);
        EXPECT_EQ(table.problem, c.problem) << c.size << " " << c.skill;
        // Any rows that come back with a problem must carry no text at all.
        for (const dudi::CloakRow& row : table.rows)
            EXPECT_EQ(row.single + row.triple, "") << c.size << " " << c.skill;
    }
    // Large, but a double: the detection is capped as for any large size.
    EXPECT_EQ(cells("0.000001e309", "10", 0), allRows("0.00% / 0.00%"));
}

// A negative size or skill gives a negative detection, which counts as none. That means 100.00% on
// every terrain, and the advanced device cannot push it any lower.
TEST(CloakCalculator, NegativeDetectionIsNone) {
    EXPECT_EQ(cells("-33", "10", 0), allRows("100.00% / 100.00%"));
    EXPECT_EQ(cells("33", "-10", 0), allRows("100.00% / 100.00%"));
    EXPECT_EQ(cells("-33", "10", 2), allRows("100.00% / 100.00%"));
}

// The cap of 100 is applied to the detection before the device's reduction, so even a huge
// detection still leaves 30% or 40% to escape with the standard or advanced device.
TEST(CloakCalculator, DetectionIsCappedBeforeTheDevice) {
    struct Case {
        int device;
        const char* cell;
    } cases[] = {{0, "0.00% / 0.00%"}, {1, "30.00% / 65.70%"}, {2, "40.00% / 78.40%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(cells("1e6", "10", c.device), allRows(c.cell)) << c.device;
        // 1 over a tenth of 1e-300 is about 1e301, far past the cap.
        EXPECT_EQ(cells("1", "1e-300", c.device), allRows(c.cell)) << c.device;
        // A tenth of this skill is no longer a double above zero: size over it is unbounded.
        EXPECT_EQ(cells("1", "1e-323", c.device), allRows(c.cell)) << c.device;
    }
}

// Zero over a tenth that has underflowed to zero counts as no detection rather than an unbounded
// one, so every cell stays at 100.00%.
TEST(CloakCalculator, ZeroSizeOverAVanishingSkillDetectsNothing) {
    for (int device = 0; device < 3; ++device)
        EXPECT_EQ(cells("0", "1e-323", device), allRows("100.00% / 100.00%")) << device;
}

// Positions 0 to 2 name the three devices; any other position, negative ones included, is named
// Error and reduces by 0.
TEST(CloakCalculator, Devices) {
    struct Case {
        int position;
        const char* name;
        double reduction;
    } cases[] = {{0, "No Cloaking Device", 0},
                 {1, "Standard Cloaking Device", 30},
                 {2, "Advanced Cloaking Device", 40},
                 {3, "Error", 0},
                 {-1, "Error", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(dudi::cloakingDeviceName(c.position), c.name);
        EXPECT_EQ(dudi::cloakingDeviceReduction(c.position), c.reduction);
    }
    // An unknown position reduces nothing.
    EXPECT_EQ(cells("33", "10", 7), cells("33", "10", 0));
}

// The comma locale reads a comma in size and skill, exponents included, and writes one in both
// cells. 33,125 leaves 66,875, shown as 66,88, and 1 − 0.33125³ gives 96,37.
TEST(CloakCalculator, CommaLocaleReadsAndWritesWithAComma) {
    EXPECT_EQ(cells("33,125", "10", 0, kComma)[0], "66,88% / 96,37%");
    EXPECT_EQ(cells("3,3e1", "1e1", 1, kComma)[1], "64,00% / 95,33%");
    // A point is no separator there: the size is not a number.
    EXPECT_EQ(dudi::cloakTable("33.125", "10", 0, kComma).problem, "Size: not a number");
    // The same text under the point locale yields the same numbers written with points.
    EXPECT_EQ(cells("33.125", "10", 0, kPoint)[0], "66.88% / 96.37%");
}

} // namespace
