/*
 * Checks the single-pass line scanner against the field-by-field reader. scanLine finds the first
 * line end and records its length and up to four comma positions. paymentAt builds the payment
 * from those marks, and the result must match readPayment on the same line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/FundLineScan.h"

using namespace dudi;

namespace {

// Lines covering the readPayment cases, from too few fields to many commas and a long quoted name.
const std::vector<std::string> kLines = {
    "x,in,Bob,100",
    "x,\"out\",\"Bob\",\"30\"",
    "\"2024-01-02\",in,\"Al\",\"5\"",
    "x,In,Al,5",
    "x,in,\",3",
    "x,in,,3",
    "x,in,\"Smith, John\",5",
    "x,in,Bob,5,extra,\"more\"",
    "x,in,Bob,abc",
    "x,in,Bob,",
    "x,out,Bob,-2147483648",
    "x,in,Bob,$1F",
    ",,,,",
    ",,,",
    ",in,Bob,5",
    "x,in,Bob",
    "x",
    ",",
    "",
    "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w",
    "2018-01-01 00:09:21,\"in\",\"Draty Orifen With A Long Name\",\"28987\"",
};

// Equal when both are empty, or when both hold the same name and amount.
bool samePayment(const std::optional<Payment>& a, const std::optional<Payment>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->name == b->name && a->amount == b->amount);
}

} // namespace

// Padding of up to 39 bytes moves each line across chunk edges, and the line that follows checks
// that the scan stops at the first line end. A CR may be counted in the length, so it is dropped
// before comparing.
TEST(FundLineScan, MarksTheSamePaymentAsTheFieldByFieldReading) {
    // Every line at every offset from the sixteen-byte chunks, with and without a CR.
    for (const std::string& base : kLines) {
        for (std::size_t pad = 0; pad < 40; ++pad) {
            for (const char* ending : {"\n", "\r\n"}) {
                const std::string line = std::string(pad, 'd') + base;
                const std::string text = line + ending + "x,in,Next,1\n";
                LineMarks marks;
                ASSERT_TRUE(scanLine(text, marks)) << text;
                std::string_view marked = std::string_view(text).substr(0, marks.length);
                if (!marked.empty() && marked.back() == '\r')
                    marked.remove_suffix(1);
                ASSERT_EQ(marked, line) << text;
                EXPECT_TRUE(samePayment(paymentAt(marked, marks), readPayment(line))) << text;
            }
        }
    }
}

// Commas are recorded zero-based from the second byte, and only the first four are kept, so
// neither the leading comma nor the one at 9 is recorded. The length excludes the newline, and the
// commas of the next line are not read.
TEST(FundLineScan, AtMostFourCommasFromTheSecondByte) {
    LineMarks marks;
    ASSERT_TRUE(scanLine(",a,b,,c,d,e\n,x,y,z", marks));
    EXPECT_EQ(marks.length, 11u);
    ASSERT_EQ(marks.commas, 4);
    EXPECT_EQ(marks.comma, (std::array<std::size_t, 4>{2, 4, 5, 7}));

    const std::string longLine = std::string(70, 'a') + ",b,c" + std::string(30, ' ') + "\n";
    ASSERT_TRUE(scanLine(longLine, marks));
    EXPECT_EQ(marks.length, longLine.size() - 1);
    ASSERT_EQ(marks.commas, 2);
    EXPECT_EQ(marks.comma[0], 70u);
    EXPECT_EQ(marks.comma[1], 72u);
}

// Text without a newline is no line, however many commas it holds, while a bare newline is a line
// of length 0 with no commas.
TEST(FundLineScan, NoLineEndNoLine) {
    LineMarks marks;
    for (const std::string& text : {std::string(), std::string("x,in,A,1"), std::string(100, ',')})
        EXPECT_FALSE(scanLine(text, marks)) << text;
    EXPECT_TRUE(scanLine("\n", marks));
    EXPECT_EQ(marks.length, 0u);
    EXPECT_EQ(marks.commas, 0);
}
