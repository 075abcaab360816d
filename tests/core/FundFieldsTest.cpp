/*
 * Checks the comma splitting used to read payment lines. Positions are one-based, with −1 for
 * none. FirstField and NextField each return a field's text together with the position of the
 * comma that ended it, and that position feeds the next call. readPayment strips quotes from the
 * second to fourth fields and builds a signed amount; quotes never protect a comma.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/FundFields.h"

using namespace dudi;

// Finds the first comma strictly after start. In "a,b" the comma is at position 2, found from 0, 1
// or −1 but not from 2, and a start past the end finds nothing.
TEST(FundFields, NextCommaLooksAfterTheStart) {
    struct Case {
        const char* line;
        FieldPosition start;
        FieldPosition comma;
    } cases[] = {
        {"a,b", 0, 2},  {"a,b", 1, 2},  {"a,b", 2, -1}, {",a", 0, 1},    {",a", 1, -1},
        {"", 0, -1},    {"", 1, -1},    {"a,,b", 2, 3}, {"a,,b", 3, -1}, {"abc", 0, -1},
        {"a,b", 3, -1}, {"a,b", 9, -1}, {"a,b", -1, 2}, {"\",\"", 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextComma(c.line, c.start), c.comma) << c.line << " after " << c.start;
}

// The search starts after the first character, so a leading comma stays in the field: ",x,in"
// gives ",x" ending at 3. With no comma at all the field is empty, not the whole line.
TEST(FundFields, FirstFieldEndsAtACommaFromThe2ndPosition) {
    struct Case {
        const char* line;
        const char* field;
        FieldPosition comma;
    } cases[] = {
        {"x,in,Bob,5", "x", 2}, {"date 1,in", "date 1", 7},
        {",x,in", ",x", 3},     {",,", ",", 2},
        {"a,", "a", 2},         {"", "", -1},
        {"abc", "", -1},        {",", "", -1},
        {",abc", "", -1},
    };
    for (const Case& c : cases) {
        const Field f = FirstField(c.line);
        EXPECT_EQ(f.text, c.field) << c.line;
        EXPECT_EQ(f.position, c.comma) << c.line;
    }
}

// The field starts after the comma at the given position and runs either to the next comma, whose
// position is returned, or to the end, which returns −1. A quote does not join "b,c".
TEST(FundFields, NextFieldRunsToTheNextCommaOrTheEnd) {
    struct Case {
        const char* line;
        FieldPosition after;
        const char* field;
        FieldPosition comma;
    } cases[] = {
        {"x,in,Bob,5", 2, "in", 5},
        {"x,in,Bob,5", 5, "Bob", 9},
        {"x,in,Bob,5", 9, "5", -1},
        {"x,in,Bob,5,more", 9, "5", 11},
        {"a,", 2, "", -1},
        {"a,,b", 2, "", 3},
        {"a,\"b,c\"", 2, "\"b", 5},
        // No comma ended the previous field, or a position outside the line: nothing is read.
        {"abc", -1, "", -1},
        {"a,b", 0, "", -1},
        {"a,b", 4, "", -1},
        {"a,b", 40, "", -1},
    };
    for (const Case& c : cases) {
        const Field f = NextField(c.line, c.after);
        EXPECT_EQ(f.text, c.field) << c.line << " after " << c.after;
        EXPECT_EQ(f.position, c.comma) << c.line << " after " << c.after;
    }
}

// At most one quote comes off each end, and only when it is the very first or last byte; a lone
// quote counts for both ends.
TEST(FundFields, StripQuotesTakesOneFromEachEnd) {
    struct Case {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"", ""},
        {"\"", ""},
        {"\"\"", ""},
        {"\"\"\"", "\""},
        {"\"a\"", "a"},
        {"\"a", "a"},
        {"a\"", "a"},
        {"a\"b", "a\"b"},
        {"\"a\"b\"", "a\"b"},
        {"a", "a"},
        {" \"a\" ", " \"a\" "},
        {"\"\"a\"\"", "\"a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripQuotes(c.text), c.stripped) << c.text;
}

// The direction must be exactly "in", with case and spaces mattering. Quotes around it are removed
// by readPayment before this check, not by the check itself.
TEST(FundFields, OnlyExactlyInIsMoneyPaidIn) {
    EXPECT_TRUE(isPaymentIn("in"));
    for (const char* direction : {"In", "IN", "iN", " in", "in ", "out", "", "inn", "\"in\""})
        EXPECT_FALSE(isPaymentIn(direction)) << direction;
}

// Any direction but "in" makes the amount negative. The amount accepts leading spaces and a sign,
// and reads $ or 0x as hex, so $1F is 31. Text, decimals and values outside 32 bits give 0, yet
// −2147483648 still reads and then flips to 2147483648 in the 64-bit result. Fields after the
// fourth are ignored.
TEST(FundFields, ReadsAPaymentFromTheSecondToTheFourthField) {
    struct Case {
        const char* line;
        const char* name;
        std::int64_t amount;
    } cases[] = {
        {"x,in,Bob,100", "Bob", 100},
        {"x,\"out\",\"Bob\",\"30\"", "Bob", -30},
        {"x,\"in\",Al,5", "Al", 5},
        {"\"2024-01-02\",in,\"Al\",\"5\"", "Al", 5},
        {"x,In,Al,5", "Al", -5},
        {"x,IN,Al,5", "Al", -5},
        {"x, in,Al,5", "Al", -5},
        {"x,withdraw,Al,5", "Al", -5},
        {"x,in,bob,1", "bob", 1},
        {"x,in,\",3", "", 3},
        {"x,in,,3", "", 3},
        {"x,in,\"O\"Neil\",3", "O\"Neil", 3},
        // A comma always ends a field, between double quotes too.
        {"x,in,\"Smith, John\",5", "Smith", 0},
        {"x,in,Bob,5,extra,\"more\"", "Bob", 5},
        {"x,in,Bob,abc", "Bob", 0},
        {"x,in,Bob,", "Bob", 0},
        {"x,in,Bob,1.5", "Bob", 0},
        {"x,in,Bob, 12", "Bob", 12},
        {"x,in,Bob,\" -12\"", "Bob", -12},
        {"x,in,Bob,$1F", "Bob", 31},
        {"x,out,Bob,0x10", "Bob", -16},
        {"x,in,Bob,2147483648", "Bob", 0},
        {"x,out,Bob,-2147483648", "Bob", 2147483648LL},
        {",,,,", "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<Payment> payment = readPayment(c.line);
        ASSERT_TRUE(payment.has_value()) << c.line;
        EXPECT_EQ(payment->name, c.name) << c.line;
        EXPECT_EQ(payment->amount, c.amount) << c.line;
    }
}

// ",,," gives only the fields ",", "" and "", and "\",\",\"" likewise gives three, so neither is a
// payment, unlike ",,,,".
TEST(FundFields, FewerThanFourFieldsIsNoPayment) {
    // Three commas after the first character make four fields; a comma in the first position
    // belongs to the first field.
    for (const char* line : {"", "x", "x,in", "x,in,Bob", ",in,Bob,5", ",,,", "\",\",\"", ","})
        EXPECT_FALSE(readPayment(line).has_value()) << '"' << line << '"';
}
