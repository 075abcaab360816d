/*
 * Checks several pieces of settings-side logic by their results alone: where layoutBar places
 * panels for a bitmask of shown panels, what setDefaults replaces, how popupKindOn reads a mask,
 * how LocaleFacts formats times and dates from a pattern, and how menu link files are parsed and
 * merged. Each test is table-driven and streams its input into failure messages, so a failing row
 * names itself. The masks include negative and out-of-range values, which fixes what the code does
 * with bits it has no use for.
 */
#include <gtest/gtest.h>

#include "core/BarLayout.h"
#include "core/ClockSettings.h"
#include "core/LocaleFacts.h"
#include "core/MenuLinks.h"

using namespace dudi;

namespace {

// Keeps only the x positions of shown panels. panelX holds an empty optional for each hidden
// panel, so the result follows panel index order, not mask bit order.
std::vector<int> visibleXs(const BarLayout& layout) {
    std::vector<int> xs;
    for (const auto& x : layout.panelX)
        if (x)
            xs.push_back(*x);
    return xs;
}

} // namespace

// The masks are the low six bits (63), the low thirteen bits (8191), none, bit 0 alone and bit 13
// alone. Since 8192 shows no panel, bit 13 is not a panel bit. With no panels, the option button
// sits at 2 and the bar is 18 wide.
TEST(BarLayout, PlacesVisiblePanelsLeftToRight) {
    struct Case {
        std::int32_t clks;
        std::vector<int> xs;
        int optbtn, width;
    } cases[] = {
        {63, {0, 43, 128, 195, 254, 313}, 374, 390},
        {8191, {0, 43, 128, 195, 254, 313, 372, 431, 490, 503, 516, 547}, 531, 575},
        {0, {}, 2, 18},
        {1, {0}, 45, 61},
        {8192, {}, 2, 18},
    };
    for (const Case& c : cases) {
        const BarLayout layout = layoutBar(c.clks);
        EXPECT_EQ(visibleXs(layout), c.xs) << c.clks;
        EXPECT_EQ(layout.optbtnX, c.optbtn) << c.clks;
        EXPECT_EQ(layout.clientWidth, c.width) << c.clks;
    }
    // Indexing panelX by BarPanel ties two named panels to positions, so reordering the enum fails
    // here even when the visible list is unchanged.
    const BarLayout all = layoutBar(8191);
    EXPECT_EQ(all.panelX[static_cast<std::size_t>(BarPanel::Monster)], 431);
    EXPECT_EQ(all.panelX[static_cast<std::size_t>(BarPanel::Control)], 547);
}

// Bit 10 (1024) turns on the old colour scheme and bit 13 keeps the bar on top. 1023 has only bits
// 0 to 9, so the old scheme stays off.
TEST(BarLayout, FlagsAndOddValues) {
    EXPECT_TRUE(layoutBar(1024).oldColours);
    EXPECT_FALSE(layoutBar(1023).oldColours);
    EXPECT_TRUE(layoutBar(8192).onTop);
    // Every bit set, including the meaningless high ones: all panels, both flags, no crash.
    const BarLayout everything = layoutBar(-1);
    EXPECT_EQ(everything.clientWidth, 575);
    EXPECT_TRUE(everything.oldColours && everything.onTop);
    // Bit 20 alone matches nothing and gives the same 18-wide empty bar as mask 0.
    EXPECT_EQ(layoutBar(1 << 20).clientWidth, 18);
}

// negoff and debg_mode are set to non-default values beforehand to prove setDefaults leaves them
// alone. display_clks and dstoffset get junk to prove they are replaced.
TEST(Settings, DefaultsAndPopupGroups) {
    TClockSettings s;
    s.negoff = true;
    s.debg_mode = false;
    s.display_clks = 5;
    s.dstoffset = "x";
    setDefaults(s);
    EXPECT_TRUE(s.negoff);     // set by creation, not by the defaults
    EXPECT_FALSE(s.debg_mode); // likewise
    EXPECT_EQ(s.display_clks, 63);
    EXPECT_EQ(s.dstoffset, "00:00:00");
    EXPECT_EQ(s.popups_what, 0xFFFF);
    EXPECT_EQ(s.bg, 0xFF00000Fu);

    // In these rows kind k follows hex digit k of the mask. 0x0F0F turns on kinds 0 and 2, 0x1111
    // turns on all four, and 0x10000 has no bit in the low four digits. Negative masks turn every
    // kind off even when every bit is set, as with -1.
    struct Case {
        std::int32_t what;
        std::array<bool, 4> on;
    } cases[] = {
        {0xFFFF, {true, true, true, true}},
        {0x0F0F, {true, false, true, false}},
        {0x1111, {true, true, true, true}},
        {0, {false, false, false, false}},
        {-1, {false, false, false, false}},
        {-65535, {false, false, false, false}},
        {0x10000, {false, false, false, false}},
        {static_cast<std::int32_t>(0x7FFFFFFF), {true, true, true, true}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(popupKindOn(c.what, k), c.on[static_cast<std::size_t>(k)])
                << c.what << " kind " << k;
}

// 1800 s shows as 12:30:00 AM and noon as 12:00:00 PM. The marker goes wherever AP stands in the
// pattern. 86405 s wraps past midnight to 00:00:05. A default LocaleFacts gives a zero-padded
// 24-hour clock.
TEST(LocaleFacts, TimeOfDayIn24And12HourFormats) {
    const LocaleFacts iso;
    LocaleFacts us;
    us.longTimeFormat = "h:mm:ss AP";
    LocaleFacts marker_first;
    marker_first.longTimeFormat = "AP h:mm:ss";
    LocaleFacts german;
    german.longTimeFormat = "HH:mm:ss";
    struct Case {
        const LocaleFacts* locale;
        long long seconds;
        const char* text;
    } cases[] = {
        {&iso, 14 * 3600 + 3 * 60 + 7, "14:03:07"},
        {&iso, 1800, "00:30:00"},
        {&us, 14 * 3600 + 3 * 60 + 7, "2:03:07 PM"},
        {&us, 1800, "12:30:00 AM"},
        {&us, 12LL * 3600, "12:00:00 PM"},
        {&marker_first, 3600, "AM 1:00:00"},
        {&german, 86400 + 5, "00:00:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTimeOfDay(*c.locale, c.seconds), c.text) << c.seconds;

    // Text in single quotes is copied as written, so that h is not read as an hour.
    LocaleFacts quoted;
    quoted.longTimeFormat = "HH'h'mm";
    EXPECT_EQ(formatTimeOfDay(quoted, 9 * 3600 + 5 * 60), "09h05");
}

TEST(LocaleFacts, ShortDate) {
    LocaleFacts us;
    us.shortDateFormat = "M/d/yy";
    EXPECT_EQ(formatDate(us, 2026, 3, 7), "3/7/26");
    // A default LocaleFacts writes the year first with four digits.
    EXPECT_EQ(formatDate(LocaleFacts{}, 2026, 12, 12), "2026-12-12");
}

// The user file fills the tools menu, so every built-in tools link is dropped, whatever its group,
// while the news and alliances links stay. Only the user's problems reach the merge. An empty user
// file leaves all four built-in links.
TEST(MenuLinks, UsersLinksReplaceOnlyTheMenusTheyFill) {
    const MenuLinksFile builtIn = parseMenuLinks("news\t-\tN1\thttps://example.org/n1\n"
                                                 "tools\tsite\tT1\thttps://example.org/t1\n"
                                                 "tools\tmaps\tT2\thttps://example.org/t2\n"
                                                 "alliances\t-\tA1\thttps://example.org/a1\n");
    MenuLinksFile user = parseMenuLinks("tools\tutilities\tMine\thttps://example.org/mine\n"
                                        "nonsense\n");
    const MenuLinksFile merged = mergeMenuLinks(builtIn, user);
    std::vector<std::string> captions;
    for (const MenuLink& link : merged.links)
        captions.push_back(link.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"N1", "Mine", "A1"}));
    EXPECT_EQ(merged.problems, user.problems);
    EXPECT_EQ(mergeMenuLinks(builtIn, MenuLinksFile{}).links.size(), 4u);
}

// Problem numbers count every line from 1, including comment and blank lines. A CRLF ending still
// leaves news1 as the picture field. Only the http and https addresses pass. An unknown menu is
// reported as a wrong field layout, news accepts only group -, and tools needs a named group.
TEST(MenuLinks, ReadsLinksAndRefusesWhatIsNotAWebAddress) {
    const MenuLinksFile file = parseMenuLinks("# comment\n"
                                              "news\t-\tDaily\thttps://example.org/daily\tnews1\r\n"
                                              "\n"
                                              "tools\tmaps\tMap\thttp://example.org/map\n"
                                              "tools\tmaps\tLocal\tfile:///etc/passwd\n"
                                              "alliances\t-\tProgram\tcmd.exe\n"
                                              "weather\t-\tX\thttps://example.org/x\n"
                                              "news\t-\tshort\n"
                                              "news\tmaps\tX\thttps://example.org/x\n"
                                              "tools\t-\tX\thttps://example.org/x\n");
    ASSERT_EQ(file.links.size(), 2u);
    EXPECT_EQ(file.links[0].menu, LinkMenu::News);
    EXPECT_EQ(file.links[0].picture, "news1");
    EXPECT_EQ(file.links[1].address, "http://example.org/map");
    EXPECT_EQ(file.problems, (std::vector<std::string>{
                                 "line 5: not a web address: file:///etc/passwd",
                                 "line 6: not a web address: cmd.exe",
                                 "line 7: expected menu, group, caption, address [, picture]",
                                 "line 8: expected menu, group, caption, address [, picture]",
                                 "line 9: no group maps in the news menu",
                                 "line 10: no group - in the tools menu",
                             }));
    // linksOf matches menu and group together, so the only kept tools link, in group maps, is not
    // found under site.
    EXPECT_EQ(linksOf(file, LinkMenu::Tools, "maps").size(), 1u);
    EXPECT_TRUE(linksOf(file, LinkMenu::Tools, "site").empty());
}
