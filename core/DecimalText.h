#pragma once
// Numbers in the user's notation: reading a typed decimal and writing a fixed number of
// decimals, both with the decimal separator of the regional settings.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/InputFault.h"

namespace dudi {

/// A floating-point number as typed: an optional sign, digits with at most one decimal
/// separator (at least one digit in all), an optional exponent ("e" or "E", an optional sign,
/// digits), with blanks allowed before and after. Any other text, and a value beyond the
/// range of a double, is not a number.
std::optional<double> parseDecimal(std::string_view text, std::string_view decimalSeparator);

/// parseDecimal with the reason when the text is no usable number: empty (blanks only), too
/// large (beyond the range of a double) or not a number. A number too close to zero for a
/// double reads as zero.
std::variant<double, InputFault> readDecimal(std::string_view text,
                                             std::string_view decimalSeparator);

/// An exact decimal given as its digits and the count of them that lie after the point
/// (digits "68750", scale 3 is 68.750), written with exactly `decimals` decimals: halves
/// rounded away from zero, at least one integer digit, no thousands separator, and no minus
/// sign on a value that rounds to zero.
std::string fixedDecimalText(bool negative, std::string_view digitText, int scale, int decimals,
                             std::string_view decimalSeparator);

} // namespace dudi
