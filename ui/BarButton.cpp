#include "ui/BarButton.h"

#include <QCursor>
#include <QKeyEvent>

#include "ui/FocusFrame.h"

namespace dudi {

BarButton::BarButton(QWidget* parent) : QToolButton(parent) {
    // Tab reaches it; a mouse click does not move the focus onto the small bar.
    setFocusPolicy(Qt::TabFocus);
}

QPoint BarButton::menuPosition() const {
    const QPoint cursor = QCursor::pos();
    if (rect().contains(mapFromGlobal(cursor)))
        return cursor;
    return mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
}

void BarButton::keyPressEvent(QKeyEvent* event) {
    // A tool button takes Space only; Enter presses it as it does a push button.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void BarButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    paintFocusFrame(*this, rect());
}

} // namespace dudi
