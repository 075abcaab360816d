#pragma once
// Reading the alliance-funds file: its bytes in blocks of any size, the header dropped, each
// further line summed per member. Nothing is allocated per line: a line is read where it lies
// in the block (scanLine, paymentAt), and only a line cut by a block's end is copied, into one
// buffer that is reused, and read field by field (readPayment).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FundFields.h"
#include "core/FundSums.h"
#include "core/FundTextDecoding.h"

namespace dudi {

/// What a load found besides the sums. Line numbers count the header as line 1.
struct FundLoadReport {
    std::uint64_t payments = 0;
    std::size_t members = 0;
    /// Lines skipped: fewer than four fields, longer than kMaxFundLineLength, or a sum that
    /// would leave the 64-bit range. Empty lines carry nothing and are not counted.
    std::uint64_t damagedLines = 0;
    std::uint64_t firstDamagedLine = 0;
    /// Why the reading ended before the end of the file; empty when it read everything.
    std::string readError;
    /// The line at which the reading ended early; 0 when it read everything.
    std::uint64_t stoppedAtLine = 0;
};

/// No line of a real export comes near this; a longer one (a file that is not an export) is
/// skipped as damaged, so that memory stays bounded whatever the file holds.
inline constexpr std::size_t kMaxFundLineLength = std::size_t{1} << 20;

class FundReader {
public:
    /// A reader of the whole file, whose first line is the header; or of a later part of it
    /// that begins at the start of a line.
    explicit FundReader(bool firstLineIsHeader = true);

    /// The next bytes of the file, cut anywhere. A reader of the whole file decodes a file
    /// that opens with a byte-order mark (FundTextDecoder).
    void feed(std::string_view bytes);
    /// The end of the file: a last line without a line end is read too.
    void finish();
    /// The reading failed: what was summed so far stays, the cut line is dropped.
    void stop(std::string_view error);

    /// Takes in what a reader of the part that follows this one found, as if this reader had
    /// read it too; nothing when this reader's reading ended early. Exact while the two parts
    /// hold fewer than 2^32 lines, so that no sum can leave the 64-bit range; beyond, a member
    /// whose sum would counts as a damaged line.
    void append(const FundReader& later);

    /// How many lines were read so far, the header included.
    std::uint64_t lines() const { return m_lineNumber; }
    FundTextEncoding encoding() const { return m_decoder.encoding(); }

    const std::vector<FundRow>& rows() const { return m_sums.rows(); }
    /// Hands the rows over, members in the order they first appeared.
    std::vector<FundRow> takeRows() { return m_sums.takeRows(); }
    FundLoadReport report() const;

private:
    void feedText(std::string_view bytes);
    void keep(std::string_view piece);
    void readCarriedLine();
    /// Counts the line and tells whether it is one to read; drops a last CR.
    bool beginLine(std::string_view& line, bool overlong);
    void addPayment(const std::optional<Payment>& payment);
    void damaged(std::uint64_t lines = 1, std::uint64_t firstLine = 0);

    FundTextDecoder m_decoder;
    MemberSums m_sums;
    FundLoadReport m_report;
    std::uint64_t m_lineNumber = 0;
    bool m_headerFirst = true;
    std::string m_carry;
    bool m_carrying = false;
    bool m_overlong = false;
};

} // namespace dudi
