#pragma once
// The fields of one line of the alliance-funds file. Positions count from 1, as the file's
// columns are described to players; -1 stands for "no such comma".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dudi {

using FieldPosition = std::ptrdiff_t;

/// One field and the position of the comma that ended it (-1 when the line ended it).
struct Field {
    std::string_view text;
    FieldPosition position = -1;
};

/// The position of the first comma after start, or -1 when the line has none there.
FieldPosition NextComma(std::string_view line, FieldPosition start);

/// The first field ends at the first comma from position 2 on, so a comma that opens the line
/// belongs to it. Without such a comma the field is empty and the position -1.
Field FirstField(std::string_view line);

/// The field after the comma at position; up to the next comma or the end of the line. A
/// position of -1 (the line ended the previous field) gives an empty field and -1: nothing
/// outside the line is ever read.
Field NextField(std::string_view line, FieldPosition position);

/// Removes one opening double quote, then one closing double quote from what remains.
std::string_view StripQuotes(std::string_view text);

/// Exactly "in", after the quotes are stripped: money paid into the fund.
bool isPaymentIn(std::string_view direction);

/// What one line of the file says: a member and a signed amount.
struct Payment {
    std::string_view name;
    std::int64_t amount = 0;
};

/// The payment of the direction, name and amount fields as they stand in the line.
Payment paymentOf(std::string_view direction, std::string_view name, std::string_view amount);

/// Reads a line after the header. A line with fewer than four fields is no payment (nullopt).
/// The amount is 0 when its text is not an integer; money taken out counts negative.
std::optional<Payment> readPayment(std::string_view line);

} // namespace dudi
