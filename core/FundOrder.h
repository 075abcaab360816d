#pragma once
// The order of the fund table's rows: by name, or by amount with the largest payer first.

#include <array>
#include <functional>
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

/// The decimal text of a net amount, as the table shows it.
std::string netText(std::int64_t net);

} // namespace dudi
