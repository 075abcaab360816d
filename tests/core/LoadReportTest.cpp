/*
 * Checks loadNoticeText and loadLogLines, which turn a LoadReport into a notice for the user and
 * into log lines. With twenty unread parts the notice shows the first eight, counts the rest and
 * names the kept copy, while the log keeps every part. A stopped load and a failed copy each get
 * their own wording.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LoadReport.h"

namespace dudi {
namespace {

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one past each hit, so overlapping occurrences are counted too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(LoadReport, NoticeNamesTheFirstLinesAndTheCopy) {
    LoadReport report;
    for (int line = 1; line <= 20; ++line)
        report.unreadParts.push_back("line " + std::to_string(line) + ": not a key");
    report.copyPath = "/home/u/.config/Brindlewick/dudiraridav.reg.bad";
    const std::string text = loadNoticeText(report);
    EXPECT_EQ(occurrences(text, ": not a key"), 8);
    EXPECT_NE(text.find("line 8: not a key"), std::string::npos);
    EXPECT_EQ(text.find("line 9: not a key"), std::string::npos);
    // Twenty parts minus the eight shown leaves 12.
    EXPECT_NE(text.find("and 12 more lines"), std::string::npos);
    EXPECT_NE(text.find("kept as /home/u/.config/Brindlewick/dudiraridav.reg.bad."),
              std::string::npos);
    // The log keeps every line.
    const auto lines = loadLogLines(report);
    // The twenty parts, each prefixed "Settings file ", plus one line for the copy.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[19], "Settings file line 20: not a key");
    EXPECT_EQ(lines[20], "Settings file kept as /home/u/.config/Brindlewick/dudiraridav.reg.bad");
}

TEST(LoadReport, StoppedLoadAndMissingCopy) {
    LoadReport report;
    EXPECT_FALSE(report.incomplete());
    report.stoppedBy = "Invalid data type for 'top' on line 4 of f.reg";
    report.copyError = "No space left on device";
    EXPECT_TRUE(report.incomplete());
    const std::string text = loadNoticeText(report);
    EXPECT_NE(text.find("Reading stopped at: Invalid data type for 'top' on line 4 of f.reg\n"
                        "The settings after it keep their defaults."),
              std::string::npos);
    EXPECT_NE(text.find("No copy of your file could be kept (No space left on device), so "
                        "closing the bar will not replace it."),
              std::string::npos);
    // With no unread parts the notice has no "Settings file:" list, and the log records the copy
    // error but not stoppedBy.
    EXPECT_EQ(text.find("Settings file:"), std::string::npos);
    EXPECT_EQ(loadLogLines(report),
              std::vector<std::string>{
                  "No copy of the settings file could be kept: No space left on device"});
}

} // namespace
} // namespace dudi
