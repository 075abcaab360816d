/*
 * Reads typed decimals by rewriting them into the spelling std::from_chars accepts, with '.' in
 * place of the locale's separator. readDecimal checks the grammar by hand, lets from_chars
 * convert, and on an out-of-range result uses leadingPowerOfTen to tell overflow from underflow.
 * fixedDecimalText works on the digit string alone: it pads, rounds with incrementDigits, trims
 * leading zeros and places the separator. parseDecimal keeps the value and drops the reason.
 */
#include "core/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace dudi {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string& digits) {
    // i-- > 0 walks from the last index down to 0 without wrapping the unsigned index. A carry
    // runs leftward: "199" becomes "200", and "99" falls through to the insert, giving "100".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The power of ten of the first significant digit of a number spelled as from_chars reads it
// ("-0.0012e5" gives 2), or nothing for a zero. The exponent saturates: only its sign matters
// to the caller.
std::optional<long long> leadingPowerOfTen(std::string_view canonical) {
    const std::size_t e = canonical.find('e');
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = canonical.substr(e + 1);
        const bool negative = digits.starts_with('-');
        for (char c : digits)
            if (isDigit(c))
                exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        exponent = negative ? -exponent : exponent;
        canonical = canonical.substr(0, e);
    }
    if (canonical.starts_with('-'))
        canonical.remove_prefix(1);
    // Without a '.', find gives npos and the point sits after every digit: for "120", '1' is at
    // index 0, place 3, result 2.
    const std::size_t point = std::min(canonical.find('.'), canonical.size());
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        if (canonical[i] == '.' || canonical[i] == '0')
            continue;
        // For "0.0012", point is 1 and '1' is at index 4, so place is -3; digits after the point
        // need no -1.
        const auto place = static_cast<long long>(point) - static_cast<long long>(i);
        return exponent + (i < point ? place - 1 : place);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> parseDecimal(std::string_view text, std::string_view decimalSeparator) {
    const auto reading = readDecimal(text, decimalSeparator);
    if (const auto* value = std::get_if<double>(&reading))
        return *value;
    return std::nullopt;
}

std::variant<double, InputFault> readDecimal(std::string_view text,
                                             std::string_view decimalSeparator) {
    // Empty or blank-only text is reported as Empty, not NotANumber.
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return InputFault::Empty;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // The same number spelled the way std::from_chars reads it, whatever the separator.
    std::string canonical;
    // A '+' is dropped because std::from_chars does not accept a leading plus sign.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            canonical += '-';
        ++i;
    }
    std::size_t end = skipDigits(text, i);
    // Integer and fraction digits are counted together, so "5." and ".5" read but a lone separator
    // does not.
    std::size_t digitCount = end - i;
    canonical.append(text.substr(i, end - i));
    i = end;
    // With an empty separator no fraction part is recognised, so any separator-like text remains
    // and is rejected at the end.
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        i += decimalSeparator.size();
        end = skipDigits(text, i);
        digitCount += end - i;
        canonical += '.';
        canonical.append(text.substr(i, end - i));
        i = end;
    }
    if (digitCount == 0)
        return InputFault::NotANumber;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        canonical += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            canonical += text[i++];
        end = skipDigits(text, i);
        // An exponent marker without digits, as in "1e" or "1e+", is not a number.
        if (end == i)
            return InputFault::NotANumber;
        canonical.append(text.substr(i, end - i));
        i = end;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return InputFault::NotANumber;

    double value = 0;
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    const auto [stop, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The sign of the leading power separates the two range errors: a positive power overflowed;
    // otherwise the number underflowed and reads as a zero carrying the typed sign.
    if (error == std::errc::result_out_of_range) {
        const auto power = leadingPowerOfTen(canonical);
        if (power && *power > 0)
            return InputFault::TooLarge;
        return canonical.starts_with('-') ? -0.0 : 0.0;
    }
    // stop != last rejects a partial read of the canonical text.
    if (error != std::errc() || stop != last || !std::isfinite(value))
        return InputFault::NotANumber;
    return value;
}

std::string fixedDecimalText(bool negative, std::string_view digitText, int scale, int decimals,
                             std::string_view decimalSeparator) {
    std::string digits(digitText);
    // Too few decimals are padded with zeros: digits "5", scale 0, decimals 2 becomes "500", scale
    // 2.
    if (scale < decimals) {
        digits.append(static_cast<std::size_t>(decimals - scale), '0');
        scale = decimals;
    }
    const auto dropped = static_cast<std::size_t>(scale - decimals);
    if (dropped > 0) {
        // Enough leading zeros that the first dropped digit exists.
        if (digits.size() <= dropped)
            digits.insert(0, dropped + 1 - digits.size(), '0');
        // Rounding looks at the magnitude only, since the sign is separate; this makes halves go
        // away from zero. "68750", scale 3, decimals 1 drops "50", rounds up and gives "688", that
        // is 68.8.
        const bool roundUp = digits[digits.size() - dropped] >= '5';
        digits.resize(digits.size() - dropped);
        if (roundUp)
            incrementDigits(digits);
    }
    // decimals + 1 digits guarantee at least one integer digit.
    const auto wanted = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < wanted)
        digits.insert(0, wanted - digits.size(), '0');
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
    // Leading zeros are stripped, but never the last integer digit: "00" with 1 decimal keeps "00"
    // and prints "0.0".
    const std::size_t leadingZeros =
        std::min(firstSignificant == std::string::npos ? digits.size() : firstSignificant,
                 integerDigits - 1);
    digits.erase(0, leadingZeros);

    std::string out;
    // The minus sign is written only if some digit survived rounding as non-zero.
    if (negative && firstSignificant != std::string::npos)
        out += '-';
    const std::size_t point = digits.size() - static_cast<std::size_t>(decimals);
    out.append(digits, 0, point);
    if (decimals > 0) {
        out += decimalSeparator;
        out.append(digits, point);
    }
    return out;
}

} // namespace dudi
