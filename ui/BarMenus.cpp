/*
 * Builds the bar's menus as Qt children of the given parent. News, Tools and Alliances each start
 * with a do-nothing close entry and a separator, followed by entries from the links file. Link
 * entries call openLink with their address, and tool entries call showTool with their window.
 * buildBarMenu gathers the mode switch, options, the three menus as titled submenus, and minimise
 * and close. Every callback is copied into its connection, so the action structs need not outlive
 * the build.
 */
#include "ui/BarMenus.h"

#include <QIcon>
#include <QMenu>

#include "platform/Pictures.h"

namespace dudi {
namespace {

const QIcon& closeMenuIcon() {
    // Loaded on first use and shared by every menu built afterwards.
    static const QIcon icon = programIcon(QStringLiteral(":/icons/close_menu.png"));
    return icon;
}

QMenu* startMenu(QWidget* parent, const char* menuName, const char* closeName,
                 const QString& closeCaption) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(menuName));
    // The closing entry does nothing: choosing it just closes the menu.
    QAction* close = menu->addAction(closeMenuIcon(), closeCaption);
    close->setObjectName(QString::fromLatin1(closeName));
    menu->addSeparator();
    return menu;
}

void addLinks(QMenu* menu, const std::vector<MenuLink>& links, const BarMenuActions& actions) {
    for (const MenuLink& link : links) {
        QIcon icon;
        // An entry with no picture name keeps a null icon and is shown without one.
        if (!link.picture.empty())
            icon = programIcon(
                QStringLiteral(":/icons/%1.png").arg(QString::fromStdString(link.picture)));
        QAction* action = menu->addAction(icon, QString::fromStdString(link.caption));
        // The address shows as the tooltip, so the target can be seen before the entry is chosen.
        action->setToolTip(QString::fromStdString(link.address));
        // The lambda holds copies of openLink and the address; with menu as the context object,
        // the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu,
                         [open = actions.openLink, address = link.address] { open(address); });
    }
}

void addTool(QMenu* menu, const char* name, const QString& caption, ToolWindow tool,
             const BarMenuActions& actions) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, menu,
                     [show = actions.showTool, tool] { show(tool); });
}

} // namespace

QMenu* buildNewsMenu(QWidget* parent, const MenuLinksFile& links, const BarMenuActions& actions) {
    QMenu* menu = startMenu(parent, "newspopup", "Close1", QStringLiteral("&Close Menu"));
    addLinks(menu, linksOf(links, LinkMenu::News, "-"), actions);
    return menu;
}

QMenu* buildToolsMenu(QWidget* parent, const MenuLinksFile& links, const BarMenuActions& actions) {
    QMenu* menu = startMenu(parent, "toolspopup", "CloseMenu1", QStringLiteral("&Close Menu"));
    // The Tools menu runs: site links, the four calculators, map links, then utility links
    // followed by Clock Sync; the third argument names which group of links linksOf returns.
    addLinks(menu, linksOf(links, LinkMenu::Tools, "site"), actions);
    menu->addSeparator();
    addTool(menu, "APCalculator1", QStringLiteral("AP Calculator"), ToolWindow::APCalculator,
            actions);
    addTool(menu, "AllianceFundParser1", QStringLiteral("Alliance Fund Parser"),
            ToolWindow::AllianceFundParser, actions);
    addTool(menu, "CloakingCalculator1", QStringLiteral("Cloaking Calculator"),
            ToolWindow::CloakingCalculator, actions);
    addTool(menu, "OverskillCalculator1", QStringLiteral("Overskill Calculator"),
            ToolWindow::OverskillCalculator, actions);
    menu->addSeparator();
    addLinks(menu, linksOf(links, LinkMenu::Tools, "maps"), actions);
    menu->addSeparator();
    addLinks(menu, linksOf(links, LinkMenu::Tools, "utilities"), actions);
    addTool(menu, "ClockSync1", QStringLiteral("Clock Sync"), ToolWindow::ClockSync, actions);
    return menu;
}

QMenu* buildAlliancesMenu(QWidget* parent, const MenuLinksFile& links,
                          const BarMenuActions& actions) {
    // Unlike the other two menus, this closing caption carries no & mnemonic.
    QMenu* menu = startMenu(parent, "allypopup", "CloseMenu2", QStringLiteral("Close Menu"));
    addLinks(menu, linksOf(links, LinkMenu::Alliances, "-"), actions);
    return menu;
}

QMenu* buildBarMenu(QWidget* parent, const BarCommands& commands) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("barmenu"));
    // Left without text here; the aboutToShow handler sets the text and the enabled state each
    // time the menu opens, so both follow the current mode.
    QAction* mode = menu->addAction(QString());
    mode->setObjectName(QStringLiteral("switchmode"));
    QObject::connect(mode, &QAction::triggered, menu, commands.switchMode);
    // inBarMode and canSwitchMode are copied into the lambda and asked afresh on every opening,
    // e.g. bar mode shows "Switch to window mode".
    QObject::connect(menu, &QMenu::aboutToShow, mode,
                     [mode, inBarMode = commands.inBarMode, can = commands.canSwitchMode] {
                         mode->setText(inBarMode() ? QStringLiteral("Switch to window mode")
                                                   : QStringLiteral("Switch to bar mode"));
                         mode->setEnabled(can());
                     });
    QObject::connect(menu->addAction(QStringLiteral("Options\u2026")), &QAction::triggered, menu,
                     commands.showOptions);
    menu->addSeparator();
    const std::pair<QMenu*, QString> submenus[] = {
        {commands.tools, QStringLiteral("Tools")},
        {commands.news, QStringLiteral("News")},
        {commands.alliances, QStringLiteral("Alliances")}};
    // tools, news and alliances must be set before this call, because each one is titled and added
    // without a check.
    for (const auto& [submenu, title] : submenus) {
        submenu->setTitle(title);
        menu->addMenu(submenu);
    }
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Minimise")), &QAction::triggered, menu,
                     commands.minimise);
    QObject::connect(menu->addAction(QStringLiteral("Close")), &QAction::triggered, menu,
                     commands.close);
    return menu;
}

} // namespace dudi
