#pragma once
// The fund table as CSV text, for a spreadsheet or a script.

#include <string>
#include <string_view>
#include <vector>

#include "core/FundSums.h"

namespace dudi {

/// A field as it is when it holds no double quote or comma; otherwise in double quotes with
/// each double quote doubled (RFC 4180). Control characters (C0, DEL, and C1 written in
/// UTF-8) become U+FFFD first, so that a name cannot drive the terminal the table is printed
/// on, and a line break cannot split a row.
std::string csvField(std::string_view text);

/// The header line "member,net", then one line per row in the order given, each ended by LF.
std::string fundTableCsv(const std::vector<FundRow>& rows);

} // namespace dudi
