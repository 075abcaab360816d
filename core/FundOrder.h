#pragma once
// The order of the fund table's rows: by name, or by amount with the largest payer first.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FundSums.h"

namespace dudi {

/// Compares two texts as the user's locale sorts them: negative, 0 or positive as a sorts
/// before, equal to or after b. Handed in, so that the order is the locale's and tests can
/// choose one.
using TextCollation = std::function<int(std::string_view a, std::string_view b)>;

/// The collation's sort keys of a sort's names, each computed once: a sort of n names then
/// costs n keys and cheap comparisons of keys, instead of two collations per comparison.
class CollationKeys {
public:
    virtual ~CollationKeys() = default;
    /// Computes the key of each name; name i is names[i] from then on.
    virtual void assign(std::span<const std::string_view> names) = 0;
    /// Compares names i and j as the collation compares them.
    virtual int compare(std::size_t i, std::size_t j) const = 0;
};

/// An order of names: the collation, and its keys where it can give them (null: each
/// comparison collates).
struct NameOrder {
    TextCollation collate;
    std::unique_ptr<CollationKeys> keys;
};

/// The table's columns: the member's name and the net amount as a decimal text.
inline constexpr int kNameColumn = 0;
inline constexpr int kNetColumn = 1;
inline constexpr int kFundColumns = 2;

inline constexpr std::array<int, 2> kByNameKeys{kNameColumn, kNetColumn};
inline constexpr std::array<int, 2> kByAmountKeys{kNetColumn, kNameColumn};

/// The first key column compared as integers when numeric (larger first; 0 when either cell
/// is not an integer) or by the collation; while equal, each later key compared as text with
/// the collation, negated.
int CompareRows(const FundRow& a, const FundRow& b, std::span<const int> keys, bool numeric,
                const TextCollation& collate);

/// Orders the rows so that no row compares greater than the next; rows that compare equal
/// keep their order. Does nothing, and returns false, unless there is one valid key column
/// per column of the table.
bool SortRows(std::vector<FundRow>& rows, std::span<const int> keys, bool numeric,
              const TextCollation& collate);

/// The same order as SortRows with order.collate, the names compared through their keys.
bool SortRows(std::vector<FundRow>& rows, std::span<const int> keys, bool numeric,
              NameOrder& order);

/// The decimal text of a net amount, as the table shows it.
std::string netText(std::int64_t net);

} // namespace dudi
