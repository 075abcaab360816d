#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(FundTableText, ControlCharactersCannotReachTheTerminal) {
    using namespace std::string_view_literals;
    const std::string_view fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string_view text;
        std::string field;
    } cases[] = {
        {"a\rb", "a" + std::string(fffd) + "b"},
        {"a\nb", "a" + std::string(fffd) + "b"},
        {"\x1B[2J\x1B]0;owned\x07",
         std::string(fffd) + "[2J" + std::string(fffd) + "]0;owned" + std::string(fffd)},
        {"tab\there", "tab" + std::string(fffd) + "here"},
        {"nul\0x"sv, "nul" + std::string(fffd) + "x"},
        {"del\x7F", "del" + std::string(fffd)},
        // C1 controls in UTF-8 (CSI is U+009B); the characters around them stay.
        {"\xC2\x9B"
         "31m\xC2\xA0\xC3\xA9",
         std::string(fffd) + "31m\xC2\xA0\xC3\xA9"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", std::string(fffd) + std::string(fffd) + "\xC2\xA0"},
        // A name in the Western code page keeps its bytes: 0x80 to 0x9F are letters there.
        {"\x80uro \x9Bx \xC2", "\x80uro \x9Bx \xC2"},
        // Still quoted where a comma or quote asks for it.
        {"a,\x1B\"", "\"a," + std::string(fffd) + "\"\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(FundTableText, HeaderThenOneLinePerMember) {
    EXPECT_EQ(fundTableCsv({}), "member,net\n");
    EXPECT_EQ(fundTableCsv({{"Al", 5}, {"Bob", 70}, {"Cy", -20}, {"Q\"t", 4294967296LL}, {"", 0}}),
              "member,net\nAl,5\nBob,70\nCy,-20\n\"Q\"\"t\",4294967296\n,0\n");
}
