/*
 * Checks parseInteger, which yields a 32-bit value or nothing for the whole text. It accepts
 * leading spaces, an optional sign, then decimal digits or hexadecimal after $, 0x or 0X. Anything
 * else is refused, including tabs and trailing blanks.
 */
#include <gtest/gtest.h>

#include "core/IntegerText.h"

using dudi::parseInteger;

TEST(IntegerText, ReadsWhatTheRuleAllows) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"5000", 5000},
        {"  12", 12},
        {"-7", -7},
        {"+7", 7},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {" -0x10", -16},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"$7FFFFFFF", INT32_MAX},
        {"-$80000000", INT32_MIN},
        {"000000000000012", 12},
    };
    // The range is that of the signed result, so "-$80000000" gives INT32_MIN while "$80000000"
    // alone is refused.
    for (const Case& c : cases) {
        const auto value = parseInteger(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(IntegerText, RefusesEverythingElse) {
    // The sign must come before the $ or 0x prefix, and no blank may follow the sign or the
    // prefix.
    for (const char* text : {"",
                             " ",
                             "-",
                             "+",
                             "$",
                             "0x",
                             "12 ",
                             "12a",
                             "a12",
                             "1.5",
                             "1e3",
                             "--1",
                             "- 1",
                             "\t12",
                             "2147483648",
                             "-2147483649",
                             "$80000000",
                             "0x100000000",
                             "99999999999999999999",
                             "$-1",
                             "0x 1",
                             "1,000"})
        EXPECT_FALSE(parseInteger(text).has_value()) << '"' << text << '"';
}
