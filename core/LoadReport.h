#pragma once
// What the user is told when the stored settings could not all be read at start.

#include <optional>
#include <string>
#include <vector>

namespace dudi {

struct LoadReport {
    /// The parts of the store that did not read ("line 5: ..."), in order.
    std::vector<std::string> unreadParts;
    /// The read error that ended the load; the settings after it kept their defaults.
    std::optional<std::string> stoppedBy;
    /// Where the stored settings were kept as they were, or why they could not be.
    std::optional<std::string> copyPath;
    std::optional<std::string> copyError;

    /// Whether the load left anything of the store behind.
    bool incomplete() const { return !unreadParts.empty() || stoppedBy.has_value(); }
};

/// The message for the user: what did not read (the first few parts), what the bar uses in
/// its place and where the file as it was is kept.
std::string loadNoticeText(const LoadReport& report);

/// The debug log's lines of the same: every part, and the copy.
std::vector<std::string> loadLogLines(const LoadReport& report);

} // namespace dudi
