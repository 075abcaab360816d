#include "ui/FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace dudi {

void paintFocusFrame(QWidget& widget, const QRect& area) {
    // As the desktop styles do, only once the keyboard has moved the focus in this window: a
    // player with a mouse sees no mark on the control that took the focus on activation.
    if (!widget.hasFocus() || !widget.window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(&widget);
    QPen pen(widget.palette().color(widget.foregroundRole()), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace dudi
