// Feeds arbitrary bytes to the alliance-funds reading. Each line, copied alone into a buffer of
// its own size, must read the same field by field and in one pass, and never past its end; the
// file must sum the same whatever the blocks it arrives in, and in two halves as in one piece.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/FundFields.h"
#include "core/FundLineScan.h"
#include "core/FundOrder.h"
#include "core/FundReading.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

bool within(std::string_view part, const char* begin, std::size_t size) {
    return part.empty() || (part.data() >= begin && part.data() + part.size() <= begin + size);
}

void checkLine(std::string_view line) {
    // Exactly the line's bytes, then its '\n': a read beyond is caught by the address sanitizer.
    const auto copy = std::make_unique<char[]>(line.size() + 1);
    std::copy(line.begin(), line.end(), copy.get());
    copy[line.size()] = '\n';
    const std::string_view alone(copy.get(), line.size());

    const std::optional<dudi::Payment> fieldByField = dudi::readPayment(alone);
    dudi::LineMarks marks;
    check(dudi::scanLine(std::string_view(copy.get(), line.size() + 1), marks));
    check(marks.length == line.size());
    const std::optional<dudi::Payment> onePass = dudi::paymentAt(alone, marks);
    check(fieldByField.has_value() == onePass.has_value());
    if (fieldByField) {
        check(fieldByField->name == onePass->name && fieldByField->amount == onePass->amount);
        check(within(fieldByField->name, copy.get(), line.size()));
        check(within(onePass->name, copy.get(), line.size()));
    }
}

struct Result {
    std::vector<dudi::FundRow> rows;
    dudi::FundLoadReport report;
};

bool operator==(const Result& a, const Result& b) {
    return a.rows == b.rows && a.report.payments == b.report.payments &&
           a.report.members == b.report.members && a.report.damagedLines == b.report.damagedLines &&
           a.report.firstDamagedLine == b.report.firstDamagedLine;
}

Result resultOf(dudi::FundReader& reader) {
    return {reader.rows(), reader.report()};
}

// Each block copied alone, so that the reader cannot look past one either.
void feedInBlocks(dudi::FundReader& reader, std::string_view text, std::size_t blockSize) {
    for (std::size_t at = 0; at < text.size(); at += blockSize) {
        const std::string_view block = text.substr(at, blockSize);
        const auto copy = std::make_unique<char[]>(block.size());
        std::copy(block.begin(), block.end(), copy.get());
        reader.feed(std::string_view(copy.get(), block.size()));
    }
    reader.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t blockSize = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\n', start);
        checkLine(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }

    dudi::FundReader whole;
    feedInBlocks(whole, text, text.size() + 1);
    const Result expected = resultOf(whole);
    dudi::FundReader blocks;
    feedInBlocks(blocks, text, blockSize);
    check(resultOf(blocks) == expected);

    // Two halves cut after the line end nearest the middle.
    const std::size_t cut = text.find('\n', text.size() / 2);
    if (cut != std::string_view::npos) {
        dudi::FundReader first;
        feedInBlocks(first, text.substr(0, cut + 1), blockSize);
        dudi::FundReader later(false);
        feedInBlocks(later, text.substr(cut + 1), blockSize);
        first.append(later);
        check(resultOf(first) == expected);
    }

    // Both orders leave no row greater than the next.
    const dudi::TextCollation bytewise = [](std::string_view a, std::string_view b) {
        return a.compare(b);
    };
    std::vector<dudi::FundRow> rows = expected.rows;
    for (const bool byAmount : {false, true}) {
        const auto& keys = byAmount ? dudi::kByAmountKeys : dudi::kByNameKeys;
        check(dudi::SortRows(rows, keys, byAmount, bytewise));
        for (std::size_t r = 0; r + 1 < rows.size(); ++r)
            check(dudi::CompareRows(rows[r], rows[r + 1], keys, byAmount, bytewise) <= 0);
    }
    return 0;
}
