#include <gtest/gtest.h>

#include <vector>

#include "core/FundTableText.h"

using namespace dudi;

TEST(FundTableText, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"Bob", "Bob"},
        {"", ""},
        {"O'Neil Jr", "O'Neil Jr"},
        {" padded ", " padded "},
        {"O\"Neil", "\"O\"\"Neil\""},
        {"\"", "\"\"\"\""},
        {"a,b", "\"a,b\""},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(FundTableText, HeaderThenOneLinePerMember) {
    EXPECT_EQ(fundTableCsv({}), "member,net\n");
    EXPECT_EQ(fundTableCsv({{"Al", 5}, {"Bob", 70}, {"Cy", -20}, {"Q\"t", 4294967296LL}, {"", 0}}),
              "member,net\nAl,5\nBob,70\nCy,-20\n\"Q\"\"t\",4294967296\n,0\n");
}
