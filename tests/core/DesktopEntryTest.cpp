/*
 * Checks how a program path becomes the Exec value of an autostart desktop entry, and that the
 * whole entry carries its header, type, name and command.
 */
#include <gtest/gtest.h>

#include "core/DesktopEntry.h"

using namespace dudi;

// The path is wrapped in double quotes. A quote, dollar, backquote or backslash gets a backslash,
// each backslash is then doubled for the string value, and a percent sign is doubled. Newline and
// tab are written as \n and \t, and UTF-8 bytes pass through unchanged.
TEST(DesktopEntry, ExecArgumentQuotesAndEscapesThePath) {
    struct Case {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/dudiraridav", R"("/usr/bin/dudiraridav")"},
        {"/opt/Dudi raridav/d", R"("/opt/Dudi raridav/d")"},
        {"/a\"b", R"("/a\\"b")"},
        {"/a$HOME", R"("/a\\$HOME")"},
        {"/a`b`", R"("/a\\`b\\`")"},
        {"/a\\b", R"("/a\\\\b")"},
        {"/100%/d", R"("/100%%/d")"},
        {"/a\nb\tc", R"("/a\nb\tc")"},
        {"/caf\xc3\xa9/d", "\"/caf\xc3\xa9/d\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecArgument(c.path), c.exec) << c.path;
}

TEST(DesktopEntry, WholeEntryStartsTheProgram) {
    const std::string entry = autostartDesktopEntry("/usr/bin/dudiraridav");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=Dudiraridav\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/usr/bin/dudiraridav\"\n"), std::string::npos);
    EXPECT_TRUE(entry.ends_with("\n"));
}
