/*
 * Writes a LoadReport out for the user and the debug log. The notice lists at most eight unread
 * parts and a count of the rest, then the stop reason and either the kept copy's path or why there
 * is none. The log lines list every part and the copy, but not the stop reason.
 */
#include "core/LoadReport.h"

#include <algorithm>

namespace dudi {
namespace {

// A file of garbage has a problem on every line; the message names the first ones.
constexpr std::size_t kPartsInNotice = 8;

} // namespace

std::string loadNoticeText(const LoadReport& report) {
    std::string text = "Some of your stored settings could not be read; the bar uses their "
                       "defaults in their place.\n";
    // With 20 unread parts, the first 8 are shown and "and 12 more lines" follows.
    const std::size_t shown = std::min(report.unreadParts.size(), kPartsInNotice);
    if (shown > 0)
        text += "\nSettings file:\n";
    for (std::size_t i = 0; i < shown; ++i)
        text += "  " + report.unreadParts[i] + "\n";
    if (report.unreadParts.size() > shown)
        text += "  and " + std::to_string(report.unreadParts.size() - shown) +
                " more lines (the debug log lists them all)\n";
    if (report.stoppedBy)
        text += "\nReading stopped at: " + *report.stoppedBy +
                "\nThe settings after it keep their defaults.\n";
    // When both are set, the copy's path is reported and copyError is not.
    if (report.copyPath)
        text += "\nYour file as it was is kept as " + *report.copyPath + ".";
    else if (report.copyError)
        text += "\nNo copy of your file could be kept (" + *report.copyError +
                "), so closing the bar will not replace it.";
    return text;
}

std::vector<std::string> loadLogLines(const LoadReport& report) {
    std::vector<std::string> lines;
    for (const std::string& part : report.unreadParts)
        lines.push_back("Settings file " + part);
    if (report.copyPath)
        lines.push_back("Settings file kept as " + *report.copyPath);
    else if (report.copyError)
        lines.push_back("No copy of the settings file could be kept: " + *report.copyError);
    return lines;
}

} // namespace dudi
