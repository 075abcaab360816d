#include "core/DecimalText.h"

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
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::optional<double> parseDecimal(std::string_view text, std::string_view decimalSeparator) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // The same number spelled the way std::from_chars reads it, whatever the separator.
    std::string canonical;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            canonical += '-';
        ++i;
    }
    std::size_t end = skipDigits(text, i);
    std::size_t digitCount = end - i;
    canonical.append(text.substr(i, end - i));
    i = end;
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        i += decimalSeparator.size();
        end = skipDigits(text, i);
        digitCount += end - i;
        canonical += '.';
        canonical.append(text.substr(i, end - i));
        i = end;
    }
    if (digitCount == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        canonical += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            canonical += text[i++];
        end = skipDigits(text, i);
        if (end == i)
            return std::nullopt;
        canonical.append(text.substr(i, end - i));
        i = end;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    const auto [stop, error] = std::from_chars(first, last, value, std::chars_format::general);
    // A value beyond the range of a double is no number the program can use.
    if (error != std::errc() || stop != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string fixedDecimalText(bool negative, std::string_view digitText, int scale, int decimals,
                             std::string_view decimalSeparator) {
    std::string digits(digitText);
    if (scale < decimals) {
        digits.append(static_cast<std::size_t>(decimals - scale), '0');
        scale = decimals;
    }
    const auto dropped = static_cast<std::size_t>(scale - decimals);
    if (dropped > 0) {
        // Enough leading zeros that the first dropped digit exists.
        if (digits.size() <= dropped)
            digits.insert(0, dropped + 1 - digits.size(), '0');
        const bool roundUp = digits[digits.size() - dropped] >= '5';
        digits.resize(digits.size() - dropped);
        if (roundUp)
            incrementDigits(digits);
    }
    const auto wanted = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < wanted)
        digits.insert(0, wanted - digits.size(), '0');
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
    const std::size_t leadingZeros =
        std::min(firstSignificant == std::string::npos ? digits.size() : firstSignificant,
                 integerDigits - 1);
    digits.erase(0, leadingZeros);

    std::string out;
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
