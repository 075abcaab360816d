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
        ASSERT_TRUE(m_config.isValid());
        ::setenv("XDG_CONFIG_HOME", qPrintable(m_config.path()), 1);
    }
    void writeUserFile(const char* text) {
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
    EXPECT_EQ(links.links.size(), 31u);
    EXPECT_TRUE(links.problems.empty());
}

TEST_F(MenuLinksSourceTest, UsersOwnFileReplacesTheBuiltInList) {
    writeUserFile("news\t-\tMy paper\thttps://example.org/paper\n"
                  "alliances\t-\tBad\tfile:///etc/passwd\n");
    const MenuLinksFile links = loadMenuLinks();
    ASSERT_EQ(links.links.size(), 1u);
    EXPECT_EQ(links.links[0].caption, "My paper");
    EXPECT_EQ(links.problems.size(), 1u);
}

TEST_F(MenuLinksSourceTest, UserFileWithoutAnyLinkKeepsTheBuiltInList) {
    writeUserFile("garbage line\n");
    const MenuLinksFile links = loadMenuLinks();
    EXPECT_EQ(links.links.size(), 31u);
    ASSERT_EQ(links.problems.size(), 1u); // the user learns why their file was passed over
}

} // namespace
