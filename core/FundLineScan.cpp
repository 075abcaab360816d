/*
 * Finds a line's end and its first four commas in one pass, then builds from them the Payment that
 * readPayment would give. Where SSE2 is compiled in, scanLine compares 32 bytes per step with two
 * 16-byte loads and finishes the rest byte by byte. paymentAt cuts direction, name and amount
 * between the recorded commas and hands them to paymentOf.
 */
#include "core/FundLineScan.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define DUDI_SCAN_SSE2 1
#endif

namespace dudi {
namespace {

void addComma(LineMarks& marks, std::size_t index) {
    // Only four comma indices are kept; later commas are not recorded.
    if (marks.commas < static_cast<int>(marks.comma.size()))
        marks.comma[static_cast<std::size_t>(marks.commas++)] = index;
}

} // namespace

#ifdef DUDI_SCAN_SSE2
// Bit k set where byte k of the 32 bytes at p equals the byte of wanted.
std::uint32_t matches32(const char* p, __m128i wanted) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << 16;
}
#endif

bool scanLine(std::string_view text, LineMarks& marks) {
    marks.commas = 0;
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#ifdef DUDI_SCAN_SSE2
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i newline = _mm_set1_epi8('\n');
    // Only whole 32-byte blocks inside the text are loaded; the remainder goes to the byte loop.
    for (; i + 32 <= size; i += 32) {
        const std::uint32_t ends = matches32(bytes + i, newline);
        // Once four commas are known, the comma comparison is skipped.
        std::uint32_t commas = marks.commas < 4 ? matches32(bytes + i, comma) : 0;
        // Clearing bit 0 of the first block skips a comma at index 0, as the byte loop's i > 0
        // does.
        if (i == 0)
            commas &= ~1u;
        if (ends != 0)
            commas &= (ends & (0u - ends)) - 1; // only those before the line end
        // commas &= commas - 1 clears the lowest set bit, so commas are added in ascending index
        // order.
        for (; commas != 0 && marks.commas < 4; commas &= commas - 1)
            addComma(marks, i + static_cast<std::size_t>(std::countr_zero(commas)));
        if (ends != 0) {
            marks.length = i + static_cast<std::size_t>(std::countr_zero(ends));
            return true;
        }
    }
#endif
    for (; i < size; ++i) {
        if (bytes[i] == '\n') {
            marks.length = i;
            return true;
        }
        if (bytes[i] == ',' && i > 0)
            addComma(marks, i);
    }
    // With no newline, marks.length is left as it was.
    return false;
}

std::optional<Payment> paymentAt(std::string_view line, const LineMarks& marks) {
    // Fewer than three commas means fewer than four fields, which gives nullopt, as readPayment
    // does.
    if (marks.commas < 3)
        return std::nullopt;
    const auto between = [&line](std::size_t comma, std::size_t end) {
        return line.substr(comma + 1, end - comma - 1);
    };
    // Without a fourth comma the amount runs to line.size(), so a CR already cut from the line
    // stays out of the amount.
    const std::size_t amountEnd = marks.commas > 3 ? marks.comma[3] : line.size();
    return paymentOf(between(marks.comma[0], marks.comma[1]),
                     between(marks.comma[1], marks.comma[2]), between(marks.comma[2], amountEnd));
}

} // namespace dudi
