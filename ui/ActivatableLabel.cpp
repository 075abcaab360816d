/*
 * Makes a plain-text label emit activated when a left click is released inside it, or on Return,
 * Enter or Space with no modifier but the keypad one, but only while it is active; otherwise the
 * events go on to QLabel and Tab skips it. Painting draws the focus frame over the contents rect.
 */
#include "ui/ActivatableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/FocusFrame.h"

namespace dudi {

ActivatableLabel::ActivatableLabel(const QString& text, Role role, QWidget* parent)
    : QLabel(text, parent), m_role(role) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
}

void ActivatableLabel::setActive(bool active) {
    m_active = active;
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
}

void ActivatableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (m_active && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        event->accept();
        emit activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ActivatableLabel::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // An inactive label or a held modifier turns the key into 0, which falls to default and so
    // reaches QLabel; Shift+Space never activates.
    switch (plain && m_active ? event->key() : 0) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit activated();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ActivatableLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // Inside a panel's raised frame, so the frame keeps its look.
    paintFocusFrame(*this, contentsRect());
}

} // namespace dudi
