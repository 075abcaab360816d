#pragma once
// Checks the three calculator windows share: a fixed tool window at its place, captions that
// are shown whole, the tab order and what a screen reader calls an edit.

#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "ui/CaptionFit.h"

namespace dudi::checks {

/// What is wrong with the window's kind, name, caption, size or place; empty when nothing. The
/// window is as high as designed and as wide, or wider where its caption needs it.
inline QStringList toolWindowProblems(const QWidget& w, const QString& name, const QString& caption,
                                      QSize client, QPoint position) {
    QStringList problems;
    if (w.windowType() != Qt::Tool)
        problems << QStringLiteral("not a tool window");
    if (w.objectName() != name)
        problems << QStringLiteral("named ") + w.objectName();
    if (w.windowTitle() != caption)
        problems << QStringLiteral("caption ") + w.windowTitle();
    const QSize size(std::max(client.width(), captionFitWidth(caption)), client.height());
    if (w.size() != size || w.minimumSize() != size || w.maximumSize() != size)
        problems << QStringLiteral("client area is not fixed at %1x%2")
                        .arg(size.width())
                        .arg(size.height());
    if (w.pos() != position)
        problems << QStringLiteral("placed at %1,%2").arg(w.pos().x()).arg(w.pos().y());
    return problems;
}

/// Labels whose text does not fit them, that reach out of the window or that a control
/// stacked above them covers.
inline QStringList clippedLabels(const QWidget& window) {
    QStringList problems;
    // Direct children in stacking order: each one is drawn over those before it.
    const QList<QWidget*> stack = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const auto* label = qobject_cast<const QLabel*>(stack[i]);
        // A label hidden while another stands in its place shows nothing to clip.
        if (!label || !label->isVisibleTo(&window))
            continue;
        const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
        const QRect area = label->geometry();
        if (area.width() < needed.width() || area.height() < needed.height())
            problems << label->objectName() + QStringLiteral(" is smaller than its text");
        if (!window.rect().contains(area))
            problems << label->objectName() + QStringLiteral(" reaches out of the window");
        for (qsizetype j = i + 1; j < stack.size(); ++j)
            if (stack[j]->isVisibleTo(&window) &&
                QRect(area.topLeft(), needed).intersects(stack[j]->geometry()))
                problems << label->objectName() + QStringLiteral(" is covered by ") +
                                stack[j]->objectName();
    }
    return problems;
}

/// The object names of the controls that Tab visits, in order, starting from the window.
inline QStringList tabOrder(QWidget& window) {
    QStringList names;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) && w->isEnabled() &&
            w->window() == &window)
            names << w->objectName();
    return names;
}

/// The name a screen reader announces for a control.
inline QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace dudi::checks
