#include "core/FundReading.h"

#include "core/FundFields.h"

namespace dudi {

void FundReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            keep(bytes);
            return;
        }
        const std::string_view piece = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (!m_carrying) {
            readLine(piece);
            continue;
        }
        keep(piece);
        readLine(m_carry);
        m_carry.clear();
        m_carrying = false;
        m_overlong = false;
    }
}

void FundReader::finish() {
    if (!m_carrying)
        return;
    readLine(m_carry);
    m_carry.clear();
    m_carrying = false;
    m_overlong = false;
}

void FundReader::stop(std::string_view error) {
    m_report.readError = error.empty() ? "read error" : std::string(error);
    m_report.stoppedAtLine = m_lineNumber + 1;
    m_carry.clear();
    m_carrying = false;
    m_overlong = false;
}

FundLoadReport FundReader::report() const {
    FundLoadReport report = m_report;
    report.members = m_sums.rows().size();
    return report;
}

void FundReader::keep(std::string_view piece) {
    m_carrying = true;
    if (m_overlong)
        return;
    if (m_carry.size() + piece.size() > kMaxFundLineLength) {
        m_overlong = true;
        m_carry.clear();
        return;
    }
    m_carry.append(piece);
}

void FundReader::readLine(std::string_view line) {
    ++m_lineNumber;
    if (m_lineNumber == 1)
        return; // the header
    if (m_overlong || line.size() > kMaxFundLineLength) {
        damaged();
        return;
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty())
        return;
    const std::optional<Payment> payment = readPayment(line);
    if (!payment || !m_sums.AddAmount(payment->name, payment->amount)) {
        damaged();
        return;
    }
    ++m_report.payments;
}

void FundReader::damaged() {
    if (m_report.damagedLines++ == 0)
        m_report.firstDamagedLine = m_lineNumber;
}

} // namespace dudi
