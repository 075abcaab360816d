/*
 * Checks CompareRows, SortRows and netText. Each call gets a key list (kByNameKeys, kByAmountKeys
 * or a hand-made one), a flag that reads the first key as a number, and a text comparison. Two
 * local comparisons serve as that comparison: bytewise() and dictionary(). DictionaryKeys adds
 * precomputed name keys through NameOrder. The expectations fix the rules: by name, names ascend,
 * and equal names fall back to the amounts as text, reversed; by amount, larger amounts come first
 * and equal amounts put names in descending order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "core/FundOrder.h"

using namespace dudi;

namespace {

int bytewise(std::string_view a, std::string_view b) {
    // Plain byte order, so every upper-case ASCII letter comes before every lower-case one, and
    // "Bob" sorts before "al".
    return a.compare(b);
}

// Letters first without regard to case, then lower case before upper: as many locales sort.
int dictionary(std::string_view a, std::string_view b) {
    const auto lower = [](std::string_view s) {
        std::string l(s);
        std::transform(l.begin(), l.end(), l.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return l;
    };
    const int folded = lower(a).compare(lower(b));
    // Case is folded on a copy of each side, and the raw comparison decides only when the folded
    // texts match. It is negated so lower case wins: "al" against "Al" folds equal, the raw
    // compare is positive since 'a' > 'A', and the negation puts "al" first.
    return folded != 0 ? folded : -a.compare(b);
}

// The table's own sort as first written: adjacent swaps until a pass moves nothing.
void bubbleSort(std::vector<FundRow>& rows, std::span<const int> keys, bool numeric,
                const TextCollation& collate) {
    // Only strictly greater neighbours are swapped, so rows that compare equal never pass each
    // other. The cost is quadratic, which keeps it to the small random rounds below.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            if (CompareRows(rows[r], rows[r + 1], keys, numeric, collate) > 0) {
                std::swap(rows[r], rows[r + 1]);
                moved = true;
            }
        }
    }
}

std::vector<std::string> names(const std::vector<FundRow>& rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const FundRow& row : rows)
        out.push_back(row.name);
    return out;
}

// The sums the reading tests get from their example file, in first-appearance order.
const std::vector<FundRow> kExampleSums = {{"Bob", 70}, {"Al", 5}, {"Cy", -20}};

} // namespace

// By name, "Al" 5 follows "Al" 70 and "Al" 9 precedes "Al" 10, because as text "5" > "70" and "9"
// > "10", and the reversal flips both. By amount, on a tie the later name comes first.
TEST(FundOrder, CompareRowsByEachOrder) {
    struct Case {
        FundRow a;
        FundRow b;
        bool byAmount;
        int sign;
    } cases[] = {
        {{"Al", 5}, {"Bob", 70}, false, -1},
        {{"Bob", 70}, {"Al", 5}, false, 1},
        {{"Al", 5}, {"Al", 5}, false, 0},
        // Equal names (a collation may call different texts equal): the amounts as text, reversed.
        {{"Al", 5}, {"Al", 70}, false, 1},
        {{"Al", 9}, {"Al", 10}, false, -1},
        {{"Bob", 70}, {"Al", 5}, true, -1},
        {{"Al", 5}, {"Bob", 70}, true, 1},
        {{"Cy", -20}, {"Al", 5}, true, 1},
        {{"Al", 4294967296LL}, {"Bob", 2147483647}, true, -1},
        {{"Al", INT64_MIN}, {"Bob", INT64_MAX}, true, 1},
        // Equal amounts: names descending.
        {{"Al", 5}, {"Bob", 5}, true, 1},
        {{"Bob", 5}, {"Al", 5}, true, -1},
        {{"Al", 5}, {"Al", 5}, true, 0},
    };
    for (const Case& c : cases) {
        const std::span<const int> keys =
            c.byAmount ? std::span<const int>(kByAmountKeys) : std::span<const int>(kByNameKeys);
        const int result = CompareRows(c.a, c.b, keys, c.byAmount, bytewise);
        // Only the sign is checked, folded to -1, 0 or 1, since CompareRows may return any
        // magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.a.name << " " << c.a.net << " / " << c.b.name << " " << c.b.net;
    }
}

TEST(FundOrder, NumericOnANameReadsItAsAnInteger) {
    const std::array<int, 2> keys{kNameColumn, kNetColumn};
    // With the flag set, the first key is read as a number with the larger first, so 10 comes
    // before 9, where reversed text would have put 9 first.
    EXPECT_GT(CompareRows({"9", 0}, {"10", 0}, keys, true, bytewise), 0);
    // "$10" reads as hexadecimal sixteen, so it also comes before 9.
    EXPECT_LT(CompareRows({"$10", 0}, {"9", 0}, keys, true, bytewise), 0);
    // Not an integer: equal on the first key, so the amounts decide as text, reversed.
    EXPECT_LT(CompareRows({"x", 2}, {"10", 1}, keys, true, bytewise), 0);
    // Neither name is an integer, so "1" against "2" as text, reversed, puts the row with 2 first.
    EXPECT_GT(CompareRows({"x", 1}, {"y", 2}, keys, true, bytewise), 0);
}

TEST(FundOrder, TheExampleByNameAndByAmount) {
    std::vector<FundRow> rows = kExampleSums;
    // SortRows returns true for a usable key list. The second sort starts from the by-name order
    // and must still reach the by-amount one.
    ASSERT_TRUE(SortRows(rows, kByNameKeys, false, bytewise));
    EXPECT_EQ(rows, (std::vector<FundRow>{{"Al", 5}, {"Bob", 70}, {"Cy", -20}}));
    ASSERT_TRUE(SortRows(rows, kByAmountKeys, true, bytewise));
    EXPECT_EQ(rows, (std::vector<FundRow>{{"Bob", 70}, {"Al", 5}, {"Cy", -20}}));
}

TEST(FundOrder, TheCollationHandedInDecidesTheNameOrder) {
    const std::vector<FundRow> start = {{"bob", 1}, {"Al", 2}, {"al", 3}, {"Bob", 4}, {"cy", 5}};
    std::vector<FundRow> rows = start;
    SortRows(rows, kByNameKeys, false, bytewise);
    // Byte order puts both capitalised names ahead of every lower-case one. dictionary()
    // interleaves them, lower case first within each pair.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Al", "Bob", "al", "bob", "cy"}));
    rows = start;
    SortRows(rows, kByNameKeys, false, dictionary);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"al", "Al", "bob", "Bob", "cy"}));
}

TEST(FundOrder, EqualAmountsByNameDescending) {
    std::vector<FundRow> rows = {{"Al", 5}, {"Cy", 5}, {"Bob", 9}, {"Dee", 5}};
    SortRows(rows, kByAmountKeys, true, bytewise);
    // Bob's 9 leads, and the three 5s follow in reverse name order: Dee, Cy, Al.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Bob", "Dee", "Cy", "Al"}));
}

TEST(FundOrder, KeysMustNameEachColumnOnce) {
    const std::vector<FundRow> start = {{"b", 1}, {"a", 2}};
    const std::vector<std::vector<int>> refused = {{}, {0}, {0, 1, 1}, {0, 2}, {-1, 0}, {1, 5}};
    // Each refused list is empty or too short, repeats a column, or holds -1, 2 or 5. A refused
    // sort must return false and leave the rows exactly as they were.
    for (const std::vector<int>& keys : refused) {
        std::vector<FundRow> rows = start;
        EXPECT_FALSE(SortRows(rows, keys, false, bytewise)) << keys.size();
        EXPECT_EQ(rows, start);
    }
}

TEST(FundOrder, FifteenHundredMembersEndFullyOrdered) {
    // A fixed seed gives every run the same rows. Amounts fall in -100..99, so many of the 1500
    // members share an amount and the name tie-break is used often.
    std::mt19937 random(7);
    std::vector<FundRow> rows;
    rows.reserve(1500);
    for (int m = 0; m < 1500; ++m)
        rows.push_back(
            {"member" + std::to_string(m), static_cast<std::int64_t>(random() % 200) - 100});
    std::shuffle(rows.begin(), rows.end(), random);

    SortRows(rows, kByNameKeys, false, bytewise);
    // std::string's operator< is the same byte order as bytewise(), so "member10" sorts before
    // "member2".
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const FundRow& a, const FundRow& b) { return a.name < b.name; }));
    SortRows(rows, kByAmountKeys, true, bytewise);
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        ASSERT_LE(CompareRows(rows[r], rows[r + 1], kByAmountKeys, true, bytewise), 0) << r;
    EXPECT_EQ(rows.size(), 1500u);
}

TEST(FundOrder, TheSameOrderAsAdjacentSwapsUntilNothingMoves) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<FundRow> rows;
        rows.reserve(60);
        // Names are one to three copies of one of four letters and amounts are 0..4, so ties on
        // the first key are common and the second key settles much of the order.
        for (int m = 0; m < 60; ++m)
            rows.push_back({std::string(1 + random() % 3, static_cast<char>('A' + random() % 4)),
                            static_cast<std::int64_t>(random() % 5)});
        for (const bool byAmount : {false, true}) {
            const std::span<const int> keys =
                byAmount ? std::span<const int>(kByAmountKeys) : std::span<const int>(kByNameKeys);
            std::vector<FundRow> expected = rows;
            // bubbleSort gives the expected order, and SortRows must produce the identical vector
            // under both key lists.
            bubbleSort(expected, keys, byAmount, dictionary);
            std::vector<FundRow> sorted = rows;
            SortRows(sorted, keys, byAmount, dictionary);
            EXPECT_EQ(sorted, expected) << "round " << round << (byAmount ? " by amount" : "");
        }
    }
}

namespace {

// Keys that are the names themselves, compared with dictionary(); counts the names keyed.
class DictionaryKeys : public CollationKeys {
public:
    // The counter is held by reference, so the caller's variable must outlive this object, which
    // NameOrder owns.
    explicit DictionaryKeys(std::size_t& keyed) : m_keyed(keyed) {}
    void assign(std::span<const std::string_view> names) override {
        // The names are copied into owned strings, so compare() does not depend on the passed
        // views staying valid after assign() returns.
        m_names.assign(names.begin(), names.end());
        // The count is added to, not set, so a second assign() would show up in the total.
        m_keyed += names.size();
    }
    int compare(std::size_t i, std::size_t j) const override {
        // i and j are positions in the list last given to assign().
        return dictionary(m_names[i], m_names[j]);
    }

private:
    std::size_t& m_keyed;
    std::vector<std::string> m_names;
};

} // namespace

TEST(FundOrder, KeyedNamesSortAsTheCollationDoes) {
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        std::vector<FundRow> rows;
        rows.reserve(80);
        for (int m = 0; m < 80; ++m)
            rows.push_back({std::string(random() % 3, static_cast<char>("aAbB1"[random() % 5])),
                            static_cast<std::int64_t>(random() % 4) - 1});
        for (const bool byAmount : {false, true}) {
            const std::span<const int> keys =
                byAmount ? std::span<const int>(kByAmountKeys) : std::span<const int>(kByNameKeys);
            std::vector<FundRow> expected = rows;
            // The sort with the plain collation is the expected result, and the keyed NameOrder
            // must match it exactly.
            SortRows(expected, keys, byAmount, dictionary);
            std::size_t keyed = 0;
            NameOrder order{dictionary, std::make_unique<DictionaryKeys>(keyed)};
            std::vector<FundRow> sorted = rows;
            ASSERT_TRUE(SortRows(sorted, keys, byAmount, order));
            EXPECT_EQ(sorted, expected) << "round " << round << (byAmount ? " by amount" : "");
            // The names handed to assign() add up to one per row, so no name is keyed twice.
            EXPECT_EQ(keyed, rows.size()); // one key per name
        }
    }
    // The text comparison is left to do what has no key (the amounts as text).
    std::size_t keyed = 0;
    // DictionaryKeys covers the names, so only the amounts reach bytewise. With the flag off they
    // compare as text, where "10" sorts before "9", and the rows keep their order.
    NameOrder order{bytewise, std::make_unique<DictionaryKeys>(keyed)};
    std::vector<FundRow> rows{{"b", 10}, {"a", 9}};
    ASSERT_TRUE(SortRows(rows, kByAmountKeys, false, order));
    EXPECT_EQ(rows, (std::vector<FundRow>{{"b", 10}, {"a", 9}}));
    // A list naming a single column is refused here as well, just as with a plain text comparison.
    EXPECT_FALSE(SortRows(rows, std::span<const int>(kByNameKeys).first(1), false, order));
}

TEST(FundOrder, NetTextIsTheDecimalInteger) {
    // Plain decimal with a leading minus, down to INT64_MIN, whose magnitude has no positive
    // int64_t.
    EXPECT_EQ(netText(0), "0");
    EXPECT_EQ(netText(-20), "-20");
    EXPECT_EQ(netText(6442450941LL), "6442450941");
    EXPECT_EQ(netText(INT64_MIN), "-9223372036854775808");
}
