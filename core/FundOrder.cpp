/*
 * Sorts fund rows by a list of key columns. CompareRows compares the first key as integers, larger
 * first, or by the collation, then settles ties by each later key as collated text with the sign
 * reversed. SortRows stable-sorts with it. The NameOrder overload first fills the CollationKeys
 * with each row's name, then sorts indices so that key i keeps belonging to row i, and finally
 * moves the rows into that order.
 */
#include "core/FundOrder.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <string>

#include "core/IntegerText.h"

namespace dudi {
namespace {

// Large enough for the decimal text of any 64-bit integer.
struct CellBuffer {
    // The most negative 64-bit value is the longest text, at 20 characters.
    std::array<char, 24> chars{};
};

// The view points into buffer, so the buffer must outlive it; compareText therefore keeps one
// buffer per side.
std::string_view decimal(std::int64_t value, CellBuffer& buffer) {
    char* const begin = buffer.chars.data();
    const char* const end = std::to_chars(begin, begin + buffer.chars.size(), value).ptr;
    return {begin, static_cast<std::size_t>(end - begin)};
}

std::string_view cellText(const FundRow& row, int column, CellBuffer& buffer) {
    // The net column compares as its decimal text, so "100" and "20" fall in whatever order the
    // collation gives those strings.
    return column == kNameColumn ? std::string_view(row.name) : decimal(row.net, buffer);
}

std::optional<std::int64_t> cellInteger(const FundRow& row, int column) {
    if (column == kNetColumn)
        return row.net;
    // A name counts as numeric only when it is an integer; otherwise the comparison sees nullopt.
    return parseInteger(row.name);
}

int sign(std::int64_t value) {
    return (value > 0) - (value < 0);
}

int compareText(const FundRow& a, const FundRow& b, int column, const TextCollation& collate) {
    CellBuffer bufferA;
    CellBuffer bufferB;
    return sign(collate(cellText(a, column, bufferA), cellText(b, column, bufferB)));
}

int compareNumbers(const FundRow& a, const FundRow& b, int column) {
    const std::optional<std::int64_t> x = cellInteger(a, column);
    const std::optional<std::int64_t> y = cellInteger(b, column);
    // If either cell is not an integer, the rows tie here and the later keys decide.
    if (!x || !y)
        return 0;
    // The comparison is reversed so that larger comes first: x = 5, y = 3 gives (3 > 5) - (3 < 5)
    // = -1, and a goes first.
    return (*y > *x) - (*y < *x);
}

bool validKeys(std::span<const int> keys) {
    // Exactly two keys, each 0 or 1; a repeated column passes.
    return keys.size() == kFundColumns && std::all_of(keys.begin(), keys.end(), [](int column) {
               return column >= 0 && column < kFundColumns;
           });
}

// CompareRows for rows i and j of a sort whose names have their keys in names.
int compareKeyed(const std::vector<FundRow>& rows, std::size_t i, std::size_t j,
                 std::span<const int> keys, bool numeric, const TextCollation& collate,
                 const CollationKeys& names) {
    const auto text = [&](int column) {
        if (column == kNameColumn)
            return sign(names.compare(i, j));
        return compareText(rows[i], rows[j], column, collate);
    };
    int result = numeric ? compareNumbers(rows[i], rows[j], keys[0]) : text(keys[0]);
    for (std::size_t k = 1; result == 0 && k < keys.size(); ++k)
        result = -text(keys[k]);
    return result;
}

} // namespace

int CompareRows(const FundRow& a, const FundRow& b, std::span<const int> keys, bool numeric,
                const TextCollation& collate) {
    // With no keys, every pair of rows compares equal.
    if (keys.empty())
        return 0;
    int result = numeric ? compareNumbers(a, b, keys[0]) : compareText(a, b, keys[0], collate);
    for (std::size_t k = 1; result == 0 && k < keys.size(); ++k)
        result = -compareText(a, b, keys[k], collate);
    return result;
}

bool SortRows(std::vector<FundRow>& rows, std::span<const int> keys, bool numeric,
              const TextCollation& collate) {
    if (!validKeys(keys))
        return false;
    std::stable_sort(rows.begin(), rows.end(), [&](const FundRow& a, const FundRow& b) {
        return CompareRows(a, b, keys, numeric, collate) < 0;
    });
    return true;
}

bool SortRows(std::vector<FundRow>& rows, std::span<const int> keys, bool numeric,
              NameOrder& order) {
    // Without keys, each comparison collates the names directly.
    if (!order.keys)
        return SortRows(rows, keys, numeric, order.collate);
    if (!validKeys(keys))
        return false;
    {
        // The views point into rows' names, which stay in place until the sort over places has
        // finished.
        std::vector<std::string_view> names;
        names.reserve(rows.size());
        for (const FundRow& row : rows)
            names.emplace_back(row.name);
        order.keys->assign(names);
    }
    std::vector<std::size_t> places(rows.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    std::stable_sort(places.begin(), places.end(), [&](std::size_t i, std::size_t j) {
        return compareKeyed(rows, i, j, keys, numeric, order.collate, *order.keys) < 0;
    });
    std::vector<FundRow> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t place : places)
        sorted.push_back(std::move(rows[place]));
    rows = std::move(sorted);
    return true;
}

std::string netText(std::int64_t net) {
    // Uses the same to_chars text that cellText compares.
    CellBuffer buffer;
    return std::string(decimal(net, buffer));
}

} // namespace dudi
