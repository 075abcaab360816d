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

} // namespace dudi
