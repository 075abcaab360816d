/*
 * Checks the menu-link table carried as a resource. It must parse without problems, and its links
 * must fill exactly the News, Tools and Alliances sections with the expected counts. Every address
 * must share one prefix and be unique, captions must be unique within a menu, and each News entry
 * must name its own 16×16 picture. Each test reloads the table through carriedLinks(), so no test
 * depends on another's state.
 */
#include "core/MenuLinks.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using dudi::LinkMenu;

// If the resource cannot be opened this returns an empty MenuLinksFile instead of raising. The
// tests then fail on their counts or empty-list assertions rather than crashing.
dudi::MenuLinksFile carriedLinks() {
    QFile file(QStringLiteral(":/menulinks.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return dudi::parseMenuLinks(file.readAll().toStdString());
}

TEST(MenuLinksFile, ReadsWithoutProblemsIntoTheMenusSections) {
    const dudi::MenuLinksFile file = carriedLinks();
    for (const std::string& problem : file.problems)
        ADD_FAILURE() << problem;

    struct Section {
        LinkMenu menu;
        const char* group;
        std::size_t count;
    };
    // The counts add up to 31 (7 + 1 + 3 + 8 + 12). Comparing that sum with the file's total link
    // count catches any link in a menu or group this table does not list.
    const Section sections[] = {
        {LinkMenu::News, "-", 7},       {LinkMenu::Tools, "site", 1},
        {LinkMenu::Tools, "maps", 3},   {LinkMenu::Tools, "utilities", 8},
        {LinkMenu::Alliances, "-", 12},
    };
    std::size_t total = 0;
    for (const Section& section : sections) {
        SCOPED_TRACE(section.group);
        EXPECT_EQ(dudi::linksOf(file, section.menu, section.group).size(), section.count);
        total += section.count;
    }
    EXPECT_EQ(file.links.size(), total) << "no link outside the menus' sections";
}

TEST(MenuLinksFile, AddressesAreDistinctPlaceholdersUnderTheHomePage) {
    const dudi::MenuLinksFile file = carriedLinks();
    ASSERT_FALSE(file.links.empty());
    std::set<std::string> addresses;
    // Captions only need to be unique within one menu, so the key pairs the menu with the caption;
    // the same caption under two different menus passes.
    std::set<std::pair<LinkMenu, std::string>> captions;
    for (const dudi::MenuLink& link : file.links) {
        SCOPED_TRACE(link.caption);
        EXPECT_TRUE(link.address.starts_with("https://dudiraridav.example.org/"));
        EXPECT_TRUE(addresses.insert(link.address).second) << "address used twice";
        EXPECT_TRUE(captions.insert({link.menu, link.caption}).second) << "caption used twice";
    }
}

TEST(MenuLinksFile, NewsEntriesHaveTheirOwnSmallPictures) {
    const dudi::MenuLinksFile file = carriedLinks();
    const auto news = dudi::linksOf(file, LinkMenu::News, "-");
    ASSERT_FALSE(news.empty());
    QSet<QString> seen;
    for (const dudi::MenuLink& link : news) {
        SCOPED_TRACE(link.caption);
        // The picture field names one of the pictures under :/icons.
        const QString path =
            QStringLiteral(":/icons/%1.png").arg(QString::fromStdString(link.picture));
        // Two entries naming the same picture produce the same path, so the set catches reuse even
        // when the picture itself loads fine.
        EXPECT_FALSE(seen.contains(path)) << "picture used twice";
        seen.insert(path);
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull()) << link.picture;
        EXPECT_EQ(picture.size(), QSize(16, 16));
    }
}

} // namespace
