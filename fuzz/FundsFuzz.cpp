// Feeds arbitrary bytes to the alliance-funds reading. Each line, copied alone into a buffer of
// its own size, must read the same field by field and in one pass, and never past its end; the
// file must sum the same whatever the blocks it arrives in, and in two halves as in one piece
// (a file without a UTF-16 mark: one with it is read in one piece). Decoding a marked file
// gives the same text whatever the blocks, and UTF-8 when the file is UTF-16; no field of the
// CSV table holds a control character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FundFields.h"
#include "core/FundLineScan.h"
#include "core/FundOrder.h"
#include "core/FundReading.h"
#include "core/FundTableText.h"
#include "core/FundTextDecoding.h"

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

std::string decodedInBlocks(std::string_view text, std::size_t blockSize) {
    dudi::FundTextDecoder decoder;
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); at += blockSize) {
        const std::string_view block = text.substr(at, blockSize);
        const auto copy = std::make_unique<char[]>(block.size());
        std::copy(block.begin(), block.end(), copy.get());
        decoded += decoder.decode(std::string_view(copy.get(), block.size()));
    }
    decoded += decoder.finish();
    return decoded;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

void checkDecoding(std::string_view text, std::size_t blockSize) {
    const std::string whole = decodedInBlocks(text, text.size() + 1);
    check(decodedInBlocks(text, blockSize) == whole);
    dudi::FundTextDecoder decoder;
    decoder.decode(text);
    const dudi::FundTextEncoding encoding = decoder.encoding();
    if (encoding == dudi::FundTextEncoding::Utf16LittleEndian ||
        encoding == dudi::FundTextEncoding::Utf16BigEndian)
        check(isUtf8(whole));
    if (encoding == dudi::FundTextEncoding::Bytes && text.size() >= 3)
        check(whole == text);
}

void checkCsvFields(const std::vector<dudi::FundRow>& rows) {
    for (const dudi::FundRow& row : rows)
        for (const char c : dudi::csvField(row.name))
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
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

    checkDecoding(text, blockSize);
    checkCsvFields(expected.rows);

    // Two halves cut after the line end nearest the middle.
    const std::size_t cut = text.find('\n', text.size() / 2);
    const bool utf16 = whole.encoding() == dudi::FundTextEncoding::Utf16LittleEndian ||
                       whole.encoding() == dudi::FundTextEncoding::Utf16BigEndian;
    if (cut != std::string_view::npos && !utf16) {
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
