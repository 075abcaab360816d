/*
 * Checks the locale-aware decimal reader and the fixed-decimal writer. parseDecimal gives a number
 * or nothing, readDecimal also says why it failed, and fixedDecimalText rounds a digit string with
 * a decimal scale to a set number of places.
 */
#include <gtest/gtest.h>

#include <variant>

#include <optional>

#include "core/DecimalText.h"

namespace {

// Spaces around the number are allowed, as are a sign, a missing side of the separator, and an
// exponent with or without its sign. The separator may be any string the locale gives, even a
// multi-byte one.
TEST(DecimalText, ReadsTypedNumbers) {
    struct Case {
        const char* text;
        const char* separator;
        double value;
    } cases[] = {
        {"0", ".", 0},        {"33", ".", 33},
        {"  12", ".", 12},    {"12  ", ".", 12},
        {"-7.5", ".", -7.5},  {"+7.5", ".", 7.5},
        {".5", ".", 0.5},     {"5.", ".", 5},
        {"1.5e3", ".", 1500}, {"1.5E-1", ".", 0.15},
        {"2e+2", ".", 200},   {"33,125", ",", 33.125},
        {"-3,3e1", ",", -33}, {"1\u066b5", "\u066b", 1.5},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = dudi::parseDecimal(c.text, c.separator);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

// Tabs, thousands marks, hex, currency signs, inf and nan are refused. So is the separator not
// given, and so is a value past the range of a double.
TEST(DecimalText, RefusesWhatIsNoNumber) {
    struct Case {
        const char* text;
        const char* separator;
    } cases[] = {
        {"", "."},    {" ", "."},     {".", "."},     {"-", "."},   {"e5", "."},
        {"1e", "."},  {"1e+", "."},   {"1.2.3", "."}, {"1,5", "."}, {"1.5", ","},
        {"12a", "."}, {"1 2", "."},   {"0x10", "."},  {"$10", "."}, {"inf", "."},
        {"nan", "."}, {"1e400", "."}, {"--1", "."},   {"\t1", "."}, {"1'000", "."},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(dudi::parseDecimal(c.text, c.separator).has_value()) << '"' << c.text << '"';
}

// A value too large for a double is a fault, but one too small becomes zero; 1000e-330 lies below
// the least subnormal. An exponent of many digits is decided by its sign rather than refused as no
// number.
TEST(DecimalText, TellsTooLargeFromTooSmallAndFromNoNumber) {
    using dudi::InputFault;
    const struct {
        const char* text;
        std::variant<double, InputFault> reading;
    } cases[] = {
        {"", InputFault::Empty},
        {"  ", InputFault::Empty},
        {"x", InputFault::NotANumber},
        {"1e", InputFault::NotANumber},
        {"1e400", InputFault::TooLarge},
        {"-1e400", InputFault::TooLarge},
        {"0.0000001e316", InputFault::TooLarge},
        {"1e99999999999999999999999", InputFault::TooLarge},
        {"100000e-310", 1e-305},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1000e-330", 0.0},
        {"1e-99999999999999999999999", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dudi::readDecimal(c.text, "."), c.reading) << '"' << c.text << '"';
}

TEST(DecimalText, FixedDecimalsRoundHalvesAwayFromZero) {
    struct Case {
        bool negative;
        const char* digits;
        int scale;
        int decimals;
        const char* separator;
        const char* text;
    } cases[] = {
        {false, "66875", 3, 2, ".", "66.88"},
        {false, "66625", 3, 2, ".", "66.63"},
        {false, "66624", 3, 2, ".", "66.62"},
        {false, "32006550", 6, 4, ".", "32.0066"},
        {false, "32006549", 6, 4, ".", "32.0065"},
        {true, "31934500", 6, 4, ".", "-31.9345"},
        {true, "31934550", 6, 4, ".", "-31.9346"},
        {false, "9995", 2, 0, ".", "100"},
        {false, "9999", 3, 2, ".", "10.00"},
        {false, "5", 3, 2, ".", "0.01"},
        {false, "4", 3, 2, ".", "0.00"},
        {false, "5", 30, 2, ".", "0.00"},
        {false, "12", -2, 2, ".", "1200.00"},
        {false, "0000123", 2, 2, ".", "1.23"},
        {false, "", 0, 2, ".", "0.00"},
        {true, "24", 6, 4, ".", "0.0000"},
        {true, "0", 0, 2, ".", "0.00"},
        {false, "15000000", 6, 4, ",", "15,0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dudi::fixedDecimalText(c.negative, c.digits, c.scale, c.decimals, c.separator),
                  c.text)
            << c.digits << " scale " << c.scale;
}

} // namespace
