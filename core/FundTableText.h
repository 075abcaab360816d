#pragma once
// The fund table as CSV text, for a spreadsheet or a script.

#include <string>
#include <string_view>
#include <vector>

#include "core/FundSums.h"

namespace dudi {

/// A field as it is when it holds no double quote, comma or line break; otherwise in double
/// quotes with each double quote doubled (RFC 4180).
std::string csvField(std::string_view text);

/// The header line "member,net", then one line per row in the order given, each ended by LF.
std::string fundTableCsv(const std::vector<FundRow>& rows);

} // namespace dudi
