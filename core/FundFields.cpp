/*
 * Splits one funds-file line by hand using 1-based comma positions. FirstField looks for a comma
 * from index 1 on, and each NextField continues from the comma position it is given. readPayment
 * chains these calls to take fields two to four as direction, name and amount, and paymentOf turns
 * them into a signed amount.
 */
#include "core/FundFields.h"

#include "core/IntegerText.h"

namespace dudi {

FieldPosition NextComma(std::string_view line, FieldPosition start) {
    // Position start + 1 is index start.
    const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
    if (from >= line.size())
        return -1;
    const std::size_t index = line.find(',', from);
    return index == std::string_view::npos ? -1 : static_cast<FieldPosition>(index) + 1;
}

Field FirstField(std::string_view line) {
    const FieldPosition p = NextComma(line, 1);
    if (p < 0)
        return {};
    return {line.substr(0, static_cast<std::size_t>(p) - 1), p};
}

Field NextField(std::string_view line, FieldPosition position) {
    // A position equal to the size means the comma ended the line, which gives an empty field.
    if (position < 1 || static_cast<std::size_t>(position) > line.size())
        return {};
    const FieldPosition p = NextComma(line, position);
    const std::size_t begin = static_cast<std::size_t>(position);
    const std::size_t end = p < 0 ? line.size() : static_cast<std::size_t>(p) - 1;
    return {line.substr(begin, end - begin), p};
}

std::string_view StripQuotes(std::string_view text) {
    if (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

bool isPaymentIn(std::string_view direction) {
    return direction == "in";
}

Payment paymentOf(std::string_view direction, std::string_view name, std::string_view amount) {
    // Widened before the sign is turned: the most negative amount has no positive 32-bit twin.
    const std::int64_t value = parseInteger(StripQuotes(amount)).value_or(0);
    return Payment{StripQuotes(name), isPaymentIn(StripQuotes(direction)) ? value : -value};
}

std::optional<Payment> readPayment(std::string_view line) {
    const Field first = FirstField(line);
    const Field direction = NextField(line, first.position);
    const Field name = NextField(line, direction.position);
    // A -1 carried through the chain means the name had no comma after it, so the line lacks a
    // fourth field.
    if (name.position < 0)
        return std::nullopt;
    const Field amount = NextField(line, name.position);
    // The amount field runs only to the next comma, so any fields after it are ignored.
    return paymentOf(direction.text, name.text, amount.text);
}

} // namespace dudi
