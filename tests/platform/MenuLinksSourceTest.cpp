/*
 * Checks where the user's menu-link file lives and how loadMenuLinks combines it with the built-in
 * list. Each test points XDG_CONFIG_HOME at a fresh temporary folder, so userMenuLinksPath
 * resolves inside it and no real user file is read. A user file replaces only the menus it fills,
 * and each rejected line is reported in problems with the path, the line number and the reason.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/MenuLinksSource.h"

using namespace dudi;

namespace {

class MenuLinksSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable is overwritten (third argument 1) before any path is computed, so each test
        // sees its own empty configuration.
        ASSERT_TRUE(m_config.isValid());
        ::setenv("XDG_CONFIG_HOME", qPrintable(m_config.path()), 1);
    }
    void writeUserFile(const char* text) {
        // The settings subfolder must exist before the file at userMenuLinksPath can be created.
        ASSERT_TRUE(QDir(m_config.path()).mkpath(QStringLiteral("Brindlewick")));
        QFile file(QString::fromStdString(userMenuLinksPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_config;
};

TEST_F(MenuLinksSourceTest, UserFileLivesBesideTheSettings) {
    EXPECT_EQ(userMenuLinksPath(), (m_config.path() + "/Brindlewick/menulinks.tsv").toStdString());
}

TEST_F(MenuLinksSourceTest, BuiltInListWithoutAUserFile) {
    const MenuLinksFile links = loadMenuLinks();
    // With no user file the built-in list has 31 links, and nothing is reported.
    EXPECT_EQ(links.links.size(), 31u);
    EXPECT_TRUE(links.problems.empty());
}

TEST_F(MenuLinksSourceTest, UsersFileReplacesOnlyTheMenusItFills) {
    writeUserFile("news\t-\tMy paper\thttps://example.org/paper\n"
                  "alliances\t-\tBad\tfile:///etc/passwd\n"
                  "tools\tweather\tRain\thttps://example.org/rain\n");
    // Of the three lines only the news one is kept: the file address is refused, and the tools
    // line names an unknown group. Only news is filled, so it holds 1 link, while alliances (12)
    // and tools (12 across its groups, 8 in utilities) stay built-in, 25 in all.
    const MenuLinksFile links = loadMenuLinks();
    const std::vector<MenuLink> news = linksOf(links, LinkMenu::News, "-");
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].caption, "My paper");
    // The menus the file does not fill keep their built-in entries.
    EXPECT_EQ(linksOf(links, LinkMenu::Alliances, "-").size(), 12u);
    EXPECT_EQ(linksOf(links, LinkMenu::Tools, "utilities").size(), 8u);
    EXPECT_EQ(links.links.size(), 1u + 12u + 12u);
    // Each line left out is named with the file, its number and why.
    const std::string file = userMenuLinksPath();
    EXPECT_EQ(links.problems,
              (std::vector<std::string>{file + " line 2: not a web address: file:///etc/passwd",
                                        file + " line 3: no group weather in the tools menu"}));
}

TEST_F(MenuLinksSourceTest, UserFileWithoutAnyLinkKeepsTheBuiltInList) {
    // When no line of the file reads, every menu stays built-in and the one bad line is still
    // reported.
    writeUserFile("garbage line\n");
    const MenuLinksFile links = loadMenuLinks();
    EXPECT_EQ(links.links.size(), 31u);
    // The user learns why their file was passed over.
    EXPECT_EQ(links.problems,
              std::vector<std::string>{userMenuLinksPath() +
                                       " line 1: expected menu, group, caption, address [, "
                                       "picture]"});
}

} // namespace
