/*
 * Reads the text of the alliance-funds file into one sum per member, taking the file's bytes in
 * blocks cut anywhere. A reader of the whole file first passes each block through its decoder.
 * Each whole line inside a block is read where it lies. A line cut by a block's end is collected
 * in m_carry until its line end arrives, then read by readCarriedLine. beginLine numbers every
 * line and filters out the header, overlong and empty lines; addPayment then sums the payment or
 * counts the line as damaged. Call feed any number of times and then finish; append joins the
 * reader of the part that follows, shifting its line numbers by this reader's count.
 */
#include "core/FundReading.h"

#include "core/FundFields.h"
#include "core/FundLineScan.h"

namespace dudi {

FundReader::FundReader(bool firstLineIsHeader) : m_headerFirst(firstLineIsHeader) {}

void FundReader::feed(std::string_view bytes) {
    // Only a reader of the whole file decodes; a reader of a later part takes its bytes as they
    // come.
    feedText(m_headerFirst ? m_decoder.decode(bytes) : bytes);
}

void FundReader::feedText(std::string_view bytes) {
    // The line left open by the previous block is finished before any line of this block, so lines
    // are numbered in file order.
    if (m_carrying) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            keep(bytes);
            return;
        }
        keep(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
        readCarriedLine();
    }
    // Whole lines are read where they lie in the block.
    LineMarks marks;
    while (!bytes.empty()) {
        // scanLine fails when no line end is left in the block; that rest waits in the carry for
        // the next block or for finish.
        if (!scanLine(bytes, marks)) {
            keep(bytes);
            return;
        }
        std::string_view line = bytes.substr(0, marks.length);
        // The extra 1 steps over the '\n' itself.
        bytes.remove_prefix(marks.length + 1);
        if (beginLine(line, false))
            addPayment(paymentAt(line, marks));
    }
}

void FundReader::finish() {
    // The decoder can hold back bytes, such as a mark's first bytes or half a UTF-16 unit, that
    // only finish hands over.
    if (m_headerFirst)
        feedText(m_decoder.finish());
    if (m_carrying)
        readCarriedLine();
}

void FundReader::stop(std::string_view error) {
    m_report.readError = error.empty() ? "read error" : std::string(error);
    // m_lineNumber counts the lines already read, so the line that was being read when the reading
    // failed is the next one.
    m_report.stoppedAtLine = m_lineNumber + 1;
    m_carry.clear();
    m_carrying = false;
    m_overlong = false;
}

void FundReader::append(const FundReader& later) {
    // Once this reading has stopped early, nothing read after it is counted.
    if (!m_report.readError.empty())
        return;
    const std::uint64_t before = m_lineNumber;
    const std::size_t refused = m_sums.append(later.m_sums);
    m_report.payments += later.m_report.payments;
    // A merged sum that would leave the 64-bit range has no single line of its own, so it is
    // counted at the first line of the later part.
    damaged(refused, before + 1);
    damaged(later.m_report.damagedLines, before + later.m_report.firstDamagedLine);
    if (!later.m_report.readError.empty()) {
        m_report.readError = later.m_report.readError;
        m_report.stoppedAtLine = before + later.m_report.stoppedAtLine;
    }
    m_lineNumber += later.m_lineNumber;
}

FundLoadReport FundReader::report() const {
    FundLoadReport report = m_report;
    report.members = m_sums.rows().size();
    return report;
}

void FundReader::keep(std::string_view piece) {
    m_carrying = true;
    // Once a carried line is known to be too long, the rest of it is not stored; m_carrying stays
    // set so that its line end is still awaited.
    if (m_overlong)
        return;
    // Past the limit the carry is emptied, so memory stays bounded, and the line is later counted
    // as one damaged line.
    if (m_carry.size() + piece.size() > kMaxFundLineLength) {
        m_overlong = true;
        m_carry.clear();
        return;
    }
    m_carry.append(piece);
}

void FundReader::readCarriedLine() {
    std::string_view line = m_carry;
    if (beginLine(line, m_overlong))
        addPayment(readPayment(line));
    m_carry.clear();
    m_carrying = false;
    m_overlong = false;
}

bool FundReader::beginLine(std::string_view& line, bool overlong) {
    ++m_lineNumber;
    // The header is dropped before the length check, so even an overlong header is not counted as
    // damaged.
    if (m_lineNumber == 1 && m_headerFirst)
        return false;
    if (overlong || line.size() > kMaxFundLineLength) {
        damaged();
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // An empty line still takes a line number but is neither read nor counted as damaged.
    return !line.empty();
}

void FundReader::addPayment(const std::optional<Payment>& payment) {
    if (payment && m_sums.AddAmount(payment->name, payment->amount))
        ++m_report.payments;
    else
        damaged();
}

void FundReader::damaged(std::uint64_t lines, std::uint64_t firstLine) {
    if (lines == 0)
        return;
    if (m_report.damagedLines == 0)
        m_report.firstDamagedLine = firstLine == 0 ? m_lineNumber : firstLine;
    m_report.damagedLines += lines;
}

} // namespace dudi
