#pragma once
// The in-memory debug log: one line per record, never written to disk.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppError.h"
#include "core/LocaleFacts.h"

namespace dudi {

/// "[" + stamp + "]: " + location + " : " + message.
std::string logLine(std::string_view stamp, std::string_view location, std::string_view message);

/// The stamp of a log line: the time of day in the long time format, ".", then the
/// milliseconds of the second without leading zeros ("14:03:07.42", "2:03:07 PM.7").
std::string logStamp(const LocaleFacts& locale, long long msOfDay);

class DebugLog final : public Logger {
public:
    using StampSource = std::function<std::string()>;
    using Switch = std::function<bool()>;

    /// stamp gives the current stamp text; isOn tells whether lines are recorded (debg_mode).
    DebugLog(StampSource stamp, Switch isOn);

    void debuglog(std::string_view location, std::string_view message) noexcept override;
    void clear() noexcept { m_lines.clear(); }
    const std::vector<std::string>& lines() const { return m_lines; }
    /// All lines joined by newlines, as the debug window shows them.
    std::string text() const;

private:
    StampSource m_stamp;
    Switch m_isOn;
    std::vector<std::string> m_lines;
};

} // namespace dudi
