#pragma once
// The bar's three pop-up menus: a closing entry, a separator, then links and tool windows.

#include <functional>

#include "core/MenuLinks.h"

class QMenu;
class QWidget;

namespace dudi {

enum class ToolWindow {
    APCalculator,
    AllianceFundParser,
    CloakingCalculator,
    OverskillCalculator,
    ClockSync
};

struct BarMenuActions {
    std::function<void(const std::string& address)> openLink;
    std::function<void(ToolWindow)> showTool;
};

QMenu* buildNewsMenu(QWidget* parent, const MenuLinksFile& links, const BarMenuActions& actions);
QMenu* buildToolsMenu(QWidget* parent, const MenuLinksFile& links, const BarMenuActions& actions);
QMenu* buildAlliancesMenu(QWidget* parent, const MenuLinksFile& links,
                          const BarMenuActions& actions);

/// What the bar's own menu offers: every button's action and the mode switch, so that the
/// keyboard (Menu key, Shift+F10) reaches them all, also the buttons the bar does not show.
struct BarCommands {
    std::function<void()> switchMode;
    /// Whether a switch would change the mode ("Allways on Top" holds it) and which way.
    std::function<bool()> canSwitchMode;
    std::function<bool()> inBarMode;
    std::function<void()> showOptions;
    QMenu* tools = nullptr;
    QMenu* news = nullptr;
    QMenu* alliances = nullptr;
    std::function<void()> minimise;
    std::function<void()> close;
};

QMenu* buildBarMenu(QWidget* parent, const BarCommands& commands);

} // namespace dudi
