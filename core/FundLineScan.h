#pragma once
// The fast way through a block of the alliance-funds file: one pass over each line finds its
// end and the commas that bound the four fields, sixteen bytes at a time where the processor
// can. The result is the payment that readPayment reads from the same line.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/FundFields.h"

namespace dudi {

/// A line at the start of a text: its length without the '\n', and the indices of its first
/// four commas from its second byte on (the first byte's comma belongs to the first field).
struct LineMarks {
    std::size_t length = 0;
    int commas = 0;
    std::array<std::size_t, 4> comma{};
};

/// Marks the first line of text; false when text holds no '\n' (the line goes on after it).
bool scanLine(std::string_view text, LineMarks& marks);

/// The payment of a marked line, which may have lost a last CR since it was marked; the same
/// as readPayment(line).
std::optional<Payment> paymentAt(std::string_view line, const LineMarks& marks);

} // namespace dudi
