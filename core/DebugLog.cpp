/*
 * Builds the lines of the in-memory debug log. logLine joins a stamp, a location and a message,
 * and logStamp wraps a millisecond count into one day before formatting it. On each record,
 * DebugLog first asks its switch, then its stamp source, and keeps the lines until clear() is
 * called.
 */
#include "core/DebugLog.h"

#include "core/TimeBase.h"

namespace dudi {

std::string logLine(std::string_view stamp, std::string_view location, std::string_view message) {
    std::string line;
    line.reserve(stamp.size() + location.size() + message.size() + 8);
    line += '[';
    line += stamp;
    line += "]: ";
    line += location;
    line += " : ";
    line += message;
    return line;
}

std::string logStamp(const LocaleFacts& locale, long long msOfDay) {
    const long long day = static_cast<long long>(kSecondsPerDay) * kMsPerSecond;
    // The double modulo keeps negative counts inside the day: -1 ms becomes day - 1, the day's
    // last millisecond.
    const long long t = ((msOfDay % day) + day) % day;
    // The milliseconds are not padded, so 7 ms gives ".7".
    return formatTimeOfDay(locale, t / 1000) + "." + std::to_string(t % 1000);
}

DebugLog::DebugLog(StampSource stamp, Switch isOn)
    : m_stamp(std::move(stamp)), m_isOn(std::move(isOn)) {}

void DebugLog::debuglog(std::string_view location, std::string_view message) noexcept {
    try {
        // The switch is asked before the stamp, so no stamp is computed while logging is off.
        if (!m_isOn())
            return;
        m_lines.push_back(logLine(m_stamp(), location, message));
    } catch (...) {
        // Logging must never disturb the routine that logs; the line is lost.
    }
}

std::string DebugLog::text() const {
    std::string all;
    for (const std::string& line : m_lines) {
        all += line;
        all += '\n';
    }
    return all;
}

} // namespace dudi
