/*
 * Reads a signed 32-bit integer from text: leading spaces, an optional sign, an optional "$" or
 * "0x" prefix for base 16, then digits to the end. readInteger returns the value or the reason it
 * failed; parseInteger keeps only the value.
 */
#include "core/IntegerText.h"

namespace dudi {

namespace {

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // -1 for a character that is no digit, or no digit of this base, so "a" is refused in base 10.
    return value < base ? value : -1;
}

} // namespace

std::optional<std::int32_t> parseInteger(std::string_view text) {
    const auto reading = readInteger(text);
    if (const auto* value = std::get_if<std::int32_t>(&reading))
        return *value;
    return std::nullopt;
}

std::variant<std::int32_t, InputFault> readInteger(std::string_view text) {
    std::size_t i = 0;
    // Only spaces are skipped, not tabs.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits follow: text of blanks only is Empty, while "-", "$" or "0x" alone is
    // NotWholeNumber.
    if (i == text.size())
        return text.find_first_not_of(' ') == std::string_view::npos ? InputFault::Empty
                                                                     : InputFault::NotWholeNumber;
    // One more than the largest magnitude: the negative end of the range.
    constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    // Every digit is read, so that "99999999999x" is no whole number rather than too large.
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return InputFault::NotWholeNumber;
        // Growth stops once past the limit, so magnitude never leaves the 64-bit range.
        if (!tooLarge)
            magnitude = magnitude * base + digit;
        tooLarge = tooLarge || magnitude > limit;
    }
    // The limit itself fits only as a negative: "-2147483648" is read, "2147483648" is TooLarge.
    if (tooLarge || (!negative && magnitude == limit))
        return InputFault::TooLarge;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace dudi
