#include "platform/linux/StatusNotifierItemObject.h"

#include <utility>

namespace dudi {

StatusNotifierItemObject::StatusNotifierItemObject(QString menuPath,
                                                   std::function<void(TrayClick)> onClick,
                                                   QObject* parent)
    : QObject(parent), m_menuPath(std::move(menuPath)), m_onClick(std::move(onClick)) {}

void StatusNotifierItemObject::show(const SniPixmaps& pixmaps, const QString& tip) {
    if (pixmaps != m_pixmaps) {
        m_pixmaps = pixmaps;
        emit NewIcon();
    }
    if (tip != m_tip) {
        m_tip = tip;
        emit NewToolTip();
    }
}

// A click opens or restores as on any tray; the host shows the menu itself on a right click,
// and the bar is told of it as of any right click.
void StatusNotifierItemObject::Activate(int, int) {
    m_onClick(TrayClick::LeftButtonUp);
}

void StatusNotifierItemObject::SecondaryActivate(int, int) {
    m_onClick(TrayClick::Other);
}

void StatusNotifierItemObject::ContextMenu(int, int) {
    m_onClick(TrayClick::RightButtonUp);
}

void StatusNotifierItemObject::Scroll(int, const QString&) {}

} // namespace dudi
