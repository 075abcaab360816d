#pragma once
// The program's one reading of an integer typed by a user or found in a file.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "core/InputFault.h"

namespace dudi {

/// A signed 32-bit integer: leading blanks, then an optional sign, then decimal digits or
/// hexadecimal digits after a "$" or "0x" prefix, and nothing after the digits. Any other
/// text, an empty one or a value outside the signed 32-bit range is not an integer.
std::optional<std::int32_t> parseInteger(std::string_view text);

/// parseInteger with the reason when the text is not an integer: empty (blanks only), too
/// large (an integer outside the signed 32-bit range) or not a whole number (anything else).
std::variant<std::int32_t, InputFault> readInteger(std::string_view text);

} // namespace dudi
