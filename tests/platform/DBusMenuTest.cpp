// The tray menu as StatusNotifier hosts read it: the layout with or without named properties,
// entries asked for in groups, and a click that runs its entry only once the call has returned.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

#include "platform/linux/DBusMenuObject.h"

using namespace dudi;

namespace {

class DBusMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_menu.setEntries({{"Show bar", [this] { m_chosen.push_back("show"); }},
                           {"Quit", [this] { m_chosen.push_back("quit"); }}});
    }

    DBusMenuObject m_menu;
    std::vector<std::string> m_chosen;
};

TEST_F(DBusMenuTest, LayoutListsTheEntriesUnderTheRoot) {
    MenuLayout layout;
    const uint revision = m_menu.GetLayout(0, -1, {}, layout);
    EXPECT_EQ(layout.id, 0);
    EXPECT_EQ(layout.properties.value("children-display").toString(), "submenu");
    ASSERT_EQ(layout.children.size(), 2);
    EXPECT_EQ(layout.children[0].id, 1);
    EXPECT_EQ(layout.children[1].properties.value("label").toString(), "Quit");
    EXPECT_TRUE(layout.children[1].properties.value("enabled").toBool());

    // Only the asked properties; no entries below at depth 0; a new menu a new revision.
    m_menu.GetLayout(0, -1, {"label"}, layout);
    EXPECT_EQ(layout.children[0].properties.keys(), QStringList{"label"});
    m_menu.GetLayout(0, 0, {}, layout);
    EXPECT_TRUE(layout.children.isEmpty());
    m_menu.setEntries({});
    EXPECT_GT(m_menu.GetLayout(0, -1, {}, layout), revision);
    EXPECT_TRUE(layout.children.isEmpty());
}

TEST_F(DBusMenuTest, GroupsSkipUnknownEntries) {
    const MenuItemPropertiesList found = m_menu.GetGroupProperties({2, 7, 1}, {"label"});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].id, 2);
    EXPECT_EQ(found[1].properties.value("label").toString(), "Show bar");
    EXPECT_EQ(m_menu.GetProperty(1, "label").variant().toString(), "Show bar");
    EXPECT_FALSE(m_menu.GetProperty(9, "label").variant().isValid());

    QList<int> errors;
    m_menu.AboutToShowGroup({0, 1, 5}, errors);
    EXPECT_EQ(errors, QList<int>{5});
    EXPECT_EQ(m_menu.EventGroup({{1, "hovered", {}, 0}, {8, "clicked", {}, 0}}), QList<int>{8});
}

TEST_F(DBusMenuTest, ClickRunsItsEntryAfterTheCall) {
    m_menu.Event(2, "clicked", QDBusVariant(0), 0);
    m_menu.Event(1, "hovered", QDBusVariant(0), 0);
    m_menu.Event(0, "clicked", QDBusVariant(0), 0);
    m_menu.Event(3, "clicked", QDBusVariant(0), 0);
    EXPECT_TRUE(m_chosen.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_chosen, std::vector<std::string>{"quit"});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
