/*
 * Checks FundReader, which takes a file's bytes through feed() in blocks of any size and ends with
 * finish() or stop(). It also checks MemberSums, which keeps one net sum per member name in order
 * of first appearance. The first line is skipped, and every later line is split at each comma,
 * quotes or not. A direction of exactly "in" adds the fourth field's integer, while "out", "In"
 * and "IN" subtract it. Lines that cannot be used are counted as damaged, and the first one's
 * number is kept. append() joins a later part read by FundReader(false), and a byte-order mark
 * chooses UTF-16 or UTF-8 decoding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/FundReading.h"

using namespace dudi;

namespace {

struct Loaded {
    std::vector<FundRow> rows;
    FundLoadReport report;
};

// The file's bytes handed over in blocks of the given size (0: all at once).
Loaded load(const std::string& text, std::size_t blockSize = 0) {
    FundReader reader;
    // With block size 0 the step is longer than the text, so the loop feeds it in one piece. An
    // empty text is never fed, only finished.
    const std::size_t step = blockSize == 0 ? text.size() + 1 : blockSize;
    for (std::size_t at = 0; at < text.size(); at += step)
        reader.feed(std::string_view(text).substr(at, step));
    reader.finish();
    // The report is copied before takeRows() hands over the rows.
    const FundLoadReport report = reader.report();
    return {reader.takeRows(), report};
}

// Bob nets 100 - 30 = 70, Al 5 and Cy -20. Quotes around a whole field are dropped.
constexpr const char* kExample = "Date,Direction,Member,Amount\r\n"
                                 "2024-05-01,in,Bob,100\r\n"
                                 "2024-05-02,\"out\",\"Bob\",\"30\"\r\n"
                                 "2024-05-03,in,Al,\"5\"\r\n"
                                 "2024-05-04,out,Cy,20\r\n";

struct Case {
    const char* what;
    std::string text;
    std::vector<FundRow> rows;
    std::uint64_t payments;
    std::uint64_t damaged = 0;
    std::uint64_t firstDamaged = 0;
};

const std::vector<Case>& cases() {
    // Worked sums: In and IN count as out, so A gets 1 + 2 - 4 - 8 = -9. Names that differ only in
    // case stay separate members. "Smith, John" splits at its comma into the name Smith and an
    // amount field that is no integer, hence 0. Hexadecimal gives 16 + 32 - 1 = 47, and an out of
    // -2147483648 adds, so B reaches 4294967296. In the short-line case the third, fifth and
    // seventh lines are damaged, but the blank fourth is not.
    static const std::vector<Case> all = {
        {"the example", kExample, {{"Bob", 70}, {"Al", 5}, {"Cy", -20}}, 4},
        {"header only", "Date,Direction,Member,Amount\r\n", {}, 0},
        {"header without line end", "Date,Direction,Member,Amount", {}, 0},
        {"empty file", "", {}, 0},
        {"the header is not looked at", "x,in,Header,1\nx,in,A,2\n", {{"A", 2}}, 1},
        {"mixed quoting",
         "h\n\"d\",in,A,1\nd,\"in\",\"A\",2\nd,in,\"A\",\"4\"\n\"d\",\"out\",A,\"8\"\n",
         {{"A", -1}},
         4},
        {"in with and without quotes against In and IN",
         "h\nx,in,A,1\nx,\"in\",A,2\nx,In,A,4\nx,IN,A,8\n",
         {{"A", -9}},
         4},
        {"names differing in case",
         "h\nx,in,bob,1\nx,in,Bob,2\nx,in,BOB,4\nx,in,Bob,8\n",
         {{"bob", 1}, {"Bob", 10}, {"BOB", 4}},
         4},
        {"a lone double quote is an empty name", "h\nx,in,\",3\nx,in,,4\n", {{"", 7}}, 2},
        {"a comma inside quotes splits", "h\nx,in,\"Smith, John\",5\n", {{"Smith", 0}}, 1},
        {"more than four fields", "h\nx,in,A,5,6,7\nx,out,A,1,,\n", {{"A", 4}}, 2},
        {"fewer than four fields are skipped and counted",
         "h\nx,in,A,1\nx,in,A\n\nx\nx,in,B,2\n,in,A,5\n",
         {{"A", 1}, {"B", 2}},
         2,
         3,
         3},
        {"a non-integer amount adds the member with 0",
         "h\nx,in,New,lots\nx,in,A,1\n",
         {{"New", 0}, {"A", 1}},
         2},
        {"hexadecimal amounts", "h\nx,in,A,$10\nx,in,A,0x20\nx,out,A,0X1\n", {{"A", 47}}, 3},
        {"CR LF and LF mixed", "h\r\nx,in,A,1\r\nx,in,A,2\nx,in,B,3\r\n", {{"A", 3}, {"B", 3}}, 3},
        {"a last line without line end", "h\nx,in,A,1\nx,in,A,2", {{"A", 3}}, 2},
        {"a last line with CR and no LF", "h\nx,in,A,1\r", {{"A", 1}}, 1},
        {"blank lines carry nothing", "h\n\n\r\nx,in,A,1\n\n", {{"A", 1}}, 1},
        {"sums beyond 32 bits",
         "h\nx,in,A,2147483647\nx,in,A,2147483647\nx,in,A,2147483647\n"
         "x,out,B,-2147483648\nx,out,B,-2147483648\nx,out,C,2147483647\nx,out,C,2147483647\n",
         {{"A", 6442450941LL}, {"B", 4294967296LL}, {"C", -4294967294LL}},
         7},
    };
    // A function-local static builds the table once, on the first call.
    return all;
}

} // namespace

TEST(FundReading, SumsEachMemberInTheOrderOfFirstAppearance) {
    for (const Case& c : cases()) {
        // Blocks of 1, 2 and 7 bytes cut lines, quoted fields and CR LF pairs at every position,
        // and each size must give the same rows and report.
        for (std::size_t block : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            const Loaded loaded = load(c.text, block);
            EXPECT_EQ(loaded.rows, c.rows) << c.what << ", blocks of " << block;
            EXPECT_EQ(loaded.report.payments, c.payments) << c.what;
            EXPECT_EQ(loaded.report.members, c.rows.size()) << c.what;
            EXPECT_EQ(loaded.report.damagedLines, c.damaged) << c.what;
            EXPECT_EQ(loaded.report.firstDamagedLine, c.firstDamaged) << c.what;
            EXPECT_TRUE(loaded.report.readError.empty()) << c.what;
        }
    }
}

TEST(FundReading, ExampleCutAtEveryByte) {
    const std::string text = kExample;
    // Cuts at 0 and at the end make one of the two feeds empty, and both must still read like a
    // single feed.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        FundReader reader;
        reader.feed(std::string_view(text).substr(0, cut));
        reader.feed(std::string_view(text).substr(cut));
        reader.finish();
        EXPECT_EQ(reader.rows(), (std::vector<FundRow>{{"Bob", 70}, {"Al", 5}, {"Cy", -20}}))
            << "cut at " << cut;
    }
}

TEST(FundReading, AnOverlongLineIsSkippedWithoutKeepingIt) {
    // The name alone is kMaxFundLineLength bytes, so with "x,in," and ",5" around it the line goes
    // past the limit. The two block sizes split it differently across feeds.
    const std::string longName(kMaxFundLineLength, 'n');
    const std::string text = "h\nx,in,A,1\nx,in," + longName + ",5\nx,in,A,2\nx,in,B,3";
    for (std::size_t block : {std::size_t{0}, std::size_t{4096}, std::size_t{1000003}}) {
        const Loaded loaded = load(text, block);
        // The lines after the overlong one are read normally, so A sums 1 + 2 = 3.
        EXPECT_EQ(loaded.rows, (std::vector<FundRow>{{"A", 3}, {"B", 3}})) << block;
        EXPECT_EQ(loaded.report.damagedLines, 1u) << block;
        EXPECT_EQ(loaded.report.firstDamagedLine, 3u) << block;
    }
}

TEST(FundReading, ALineOfTheLongestLengthIsRead) {
    // "x,in,A," is 7 bytes, then come kMaxFundLineLength - 8 blanks and "7": exactly the limit,
    // which must still be read. Leading blanks are allowed before an amount.
    const std::string line = "x,in,A," + std::string(kMaxFundLineLength - 8, ' ') + "7";
    ASSERT_EQ(line.size(), kMaxFundLineLength);
    const Loaded loaded = load("h\n" + line + "\n", 4096);
    EXPECT_EQ(loaded.rows, (std::vector<FundRow>{{"A", 7}}));
    EXPECT_EQ(loaded.report.damagedLines, 0u);
}

TEST(FundReading, AReadErrorKeepsTheSumsGatheredSoFar) {
    FundReader reader;
    reader.feed("h\nx,in,A,1\nx,in,B,2\nx,in,A,");
    reader.stop("Input/output error");
    const FundLoadReport report = reader.report();
    EXPECT_EQ(reader.rows(), (std::vector<FundRow>{{"A", 1}, {"B", 2}}));
    EXPECT_EQ(report.readError, "Input/output error");
    EXPECT_EQ(report.stoppedAtLine, 4u);
    EXPECT_EQ(report.payments, 2u);
}

TEST(FundReading, AReadErrorWithoutTextIsStillAnError) {
    FundReader reader;
    reader.stop("");
    EXPECT_FALSE(reader.report().readError.empty());
    EXPECT_EQ(reader.report().stoppedAtLine, 1u);
}

TEST(FundSums, ManyMembersKeepTheirOwnSums) {
    MemberSums sums;
    // 5000 names, each added three times with m, must sum to 3m and keep first-appearance order.
    for (int round = 0; round < 3; ++round)
        for (int m = 0; m < 5000; ++m)
            ASSERT_TRUE(sums.AddAmount("member " + std::to_string(m), m));
    ASSERT_EQ(sums.rows().size(), 5000u);
    for (int m = 0; m < 5000; ++m) {
        EXPECT_EQ(sums.rows()[m].name, "member " + std::to_string(m));
        EXPECT_EQ(sums.rows()[m].net, 3 * m);
    }
}

TEST(FundSums, ASumLeavingSixtyFourBitsIsRefused) {
    MemberSums sums;
    EXPECT_TRUE(sums.AddAmount("A", INT64_MAX - 1));
    EXPECT_TRUE(sums.AddAmount("A", 1));
    // A sum that would leave the int64_t range is refused with false, and the stored sum stays as
    // it was: the rows end at INT64_MAX and INT64_MIN.
    EXPECT_FALSE(sums.AddAmount("A", 1));
    EXPECT_TRUE(sums.AddAmount("B", INT64_MIN + 1));
    EXPECT_TRUE(sums.AddAmount("B", -1));
    EXPECT_FALSE(sums.AddAmount("B", -1));
    EXPECT_EQ(sums.rows(), (std::vector<FundRow>{{"A", INT64_MAX}, {"B", INT64_MIN}}));
}

TEST(FundSums, TakingTheRowsStartsAfresh) {
    MemberSums sums;
    sums.AddAmount("A", 1);
    EXPECT_EQ(sums.takeRows(), (std::vector<FundRow>{{"A", 1}}));
    EXPECT_TRUE(sums.rows().empty());
    // A comes back with 2, not 3, because taking the rows forgets the names as well as the sums.
    sums.AddAmount("A", 2);
    EXPECT_EQ(sums.rows(), (std::vector<FundRow>{{"A", 2}}));
}

TEST(FundReading, TwoPartsReadAsOne) {
    // The third and seventh lines are damaged and the fifth is blank. Cutting after each line end,
    // including just after the header, must give the same report as the whole.
    const std::string text =
        "h\nx,in,A,1\nx,in,A\nx,out,B,2\n\nx,in,C,3\r\nbroken\nx,in,A,4\nx,in,D,5\n";
    FundReader whole;
    whole.feed(text);
    whole.finish();
    // Cut after every line end.
    for (std::size_t cut = text.find('\n'); cut != std::string::npos;
         cut = text.find('\n', cut + 1)) {
        FundReader first;
        first.feed(std::string_view(text).substr(0, cut + 1));
        first.finish();
        // With false, the later reader takes its first line as a payment, as the match with the
        // whole requires whenever the cut falls just before a payment.
        FundReader later(false);
        later.feed(std::string_view(text).substr(cut + 1));
        later.finish();
        // The joined line numbers must match the whole, so the later part's damaged lines are
        // shifted by the first part's lines.
        first.append(later);
        const FundLoadReport a = first.report();
        const FundLoadReport b = whole.report();
        EXPECT_EQ(first.rows(), whole.rows()) << cut;
        EXPECT_EQ(a.payments, b.payments) << cut;
        EXPECT_EQ(a.members, b.members) << cut;
        EXPECT_EQ(a.damagedLines, b.damagedLines) << cut;
        EXPECT_EQ(a.firstDamagedLine, b.firstDamagedLine) << cut;
    }
}

TEST(FundReading, AReadErrorInEitherPartEndsTheWhole) {
    FundReader first;
    first.feed("h\nx,in,A,1\nx,in,B,2\n");
    FundReader later(false);
    later.feed("x,in,A,4\nbroken\nx,in,C,8\n");
    later.stop("Input/output error");
    first.append(later);
    // first was never finished, yet its complete lines count, so A gets 1 + 4 = 5, and C, read
    // before the stop, is kept.
    EXPECT_EQ(first.rows(), (std::vector<FundRow>{{"A", 5}, {"B", 2}, {"C", 8}}));
    EXPECT_EQ(first.report().readError, "Input/output error");
    // The later part stopped at its fourth line, after the first part's three lines: 3 + 4 = 7.
    // Its broken second line becomes 3 + 2 = 5.
    EXPECT_EQ(first.report().stoppedAtLine, 7u);
    EXPECT_EQ(first.report().firstDamagedLine, 5u);

    FundReader stopped;
    stopped.feed("h\nx,in,A,1\n");
    stopped.stop("Input/output error");
    stopped.append(later);
    // Appending to a reader that has already stopped adds nothing: no sums, no damaged lines, and
    // the stop line stays 3.
    EXPECT_EQ(stopped.rows(), (std::vector<FundRow>{{"A", 1}}));
    EXPECT_EQ(stopped.report().stoppedAtLine, 3u);
    EXPECT_EQ(stopped.report().damagedLines, 0u);
}

TEST(FundSums, AppendingALaterPartKeepsTheOrderOfFirstAppearance) {
    MemberSums first;
    first.AddAmount("B", 1);
    first.AddAmount("A", INT64_MAX);
    MemberSums later;
    later.AddAmount("C", 3);
    later.AddAmount("B", 2);
    later.AddAmount("A", 1);
    later.AddAmount("D", -4);
    // Here append() returns 1, for the one refused sum. A at INT64_MAX cannot take 1 more and
    // keeps its value, while C and D follow in the later part's order.
    EXPECT_EQ(first.append(later), 1u);
    EXPECT_EQ(first.rows(),
              (std::vector<FundRow>{{"B", 3}, {"A", INT64_MAX}, {"C", 3}, {"D", -4}}));
}

namespace {

// The UTF-16 bytes of text, with its byte-order mark first.
std::string utf16(std::u16string_view text, bool littleEndian) {
    // The mark comes first in the chosen byte order. Each unit is then split into its high and low
    // byte, low byte first for little-endian.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

} // namespace

TEST(FundReading, ByteOrderMarksAreDecoded) {
    const std::u16string example = u"Date,Direction,Member,Amount\r\n"
                                   u"1,in,Zo\u00EB,100\r\n"
                                   u"2,\"out\",\"Zo\u00EB\",\"30\"\r\n"
                                   u"3,in,\U0001F680 Ace,5\r\n"
                                   u"4,out,\u65E5\u672C,20";
    // The same names as the UTF-16 example, written in UTF-8.
    const std::vector<FundRow> exampleRows{
        {"Zo\xC3\xAB", 70}, {"\xF0\x9F\x9A\x80 Ace", 5}, {"\xE6\x97\xA5\xE6\x9C\xAC", -20}};
    struct DecodingCase {
        const char* what;
        std::string bytes;
        std::vector<FundRow> rows;
    } decodingCases[] = {
        {"UTF-16 LE", utf16(example, true), exampleRows},
        {"UTF-16 BE", utf16(example, false), exampleRows},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + std::string(kExample),
         {{"Bob", 70}, {"Al", 5}, {"Cy", -20}}},
        // The mark is no member: without a header line it would have opened the first name.
        {"UTF-8 mark, header of one byte", "\xEF\xBB\xBFh\nx,in,A,1\n", {{"A", 1}}},
        {"no mark: bytes as they are", "\xFF\xFF\nx,in,\xFF\xFE,1\n", {{"\xFF\xFE", 1}}},
        {"lone surrogates become U+FFFD",
         utf16(u"h\nx,in,a\xD800z\xDC00,1\nx,in,b\xD83D", true),
         {{"a\xEF\xBF\xBDz\xEF\xBF\xBD", 1}}},
        {"half a unit at the end", utf16(u"h\nx,in,A,1\n", true) + "x", {{"A", 1}}},
        {"a mark alone", "\xFF\xFE", {}},
        {"a mark's first byte alone", "\xEF\xBB", {}},
    };
    // Blocks of 1 to 3 bytes split the marks and the two-byte units. Each unpaired surrogate half
    // becomes U+FFFD, and the last line of that case has three fields, so it gives no row for b. A
    // trailing odd byte is dropped, and a mark alone, whole or cut short, yields no rows.
    for (const DecodingCase& c : decodingCases) {
        for (std::size_t block :
             {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
            const Loaded loaded = load(c.bytes, block);
            EXPECT_EQ(loaded.rows, c.rows) << c.what << ", blocks of " << block;
        }
    }
    FundReader reader;
    reader.feed(utf16(u"h\n", false));
    // The encoding is already known after this feed, before finish().
    EXPECT_EQ(reader.encoding(), FundTextEncoding::Utf16BigEndian);
}

TEST(FundSums, NamesMadeToCollideInAFoldingHashKeepTheirOwnSums) {
    // Names of two eight-byte words whose top bits are both flipped or both kept: a hash that
    // folds the words by xor and multiplication gives them one value.
    MemberSums sums;
    std::vector<std::string> names;
    // Each name is a number padded with 'a' to sixteen bytes, and its twin has the top bit of
    // bytes 7 and 15 flipped: 4000 names in all.
    for (int n = 0; n < 2000; ++n) {
        std::string name = std::to_string(n);
        name.resize(16, 'a');
        std::string twin = name;
        twin[7] = static_cast<char>(twin[7] ^ 0x80);
        twin[15] = static_cast<char>(twin[15] ^ 0x80);
        names.push_back(name);
        names.push_back(twin);
    }
    for (int round = 1; round <= 2; ++round)
        for (std::size_t n = 0; n < names.size(); ++n)
            ASSERT_TRUE(sums.AddAmount(names[n], static_cast<std::int64_t>(n)));
    // Two rounds adding n give 2n for every name only if no twin was merged with its partner.
    ASSERT_EQ(sums.rows().size(), names.size());
    for (std::size_t n = 0; n < names.size(); ++n)
        EXPECT_EQ(sums.rows()[n], (FundRow{names[n], 2 * static_cast<std::int64_t>(n)}));
}
