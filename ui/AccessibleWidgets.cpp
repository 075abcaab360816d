#include "ui/AccessibleWidgets.h"

#include <QAccessibleWidget>
#include <QByteArray>
#include <QFrame>

#include "ui/ActivatableLabel.h"
#include "ui/ClockPanel.h"

namespace dudi {
namespace {

// A window of the program: a dialog when it was made one, otherwise a frame.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window) {}

    // Asked each time: the bar changes its window type when it hides from the taskbar.
    QAccessible::Role role() const override {
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
};

// One text made of the panel's words and its clock; the caption and clock labels inside are
// not read on their own.
class ClockPanelAccessible : public QAccessibleWidget {
public:
    explicit ClockPanelAccessible(ClockPanel* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const ClockPanel*>(widget())->spokenText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

class ActivatableLabelAccessible : public QAccessibleWidget {
public:
    explicit ActivatableLabelAccessible(ActivatableLabel* label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override {
        if (!label()->isActive())
            return QAccessible::StaticText;
        return label()->role() == ActivatableLabel::Role::Link ? QAccessible::Link
                                                               : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        if (!label()->isActive())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && label()->isActive())
            emit label()->activated();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ActivatableLabel* label() const { return static_cast<ActivatableLabel*>(widget()); }
};

QAccessibleInterface* describeWidget(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* panel = qobject_cast<ClockPanel*>(object);
        panel && className == QLatin1String(ClockPanel::staticMetaObject.className()))
        return new ClockPanelAccessible(panel);
    if (auto* label = qobject_cast<ActivatableLabel*>(object);
        label && className == QLatin1String(ActivatableLabel::staticMetaObject.className()))
        return new ActivatableLabelAccessible(label);
    // A plain frame only holds other controls; Qt would call it a "frame", a window's role.
    if (className == QLatin1String("QFrame") && object->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Pane);
    // The program's own window classes, asked for by their own name (Qt asks for every class
    // of an object from the most derived up): menus and message boxes keep Qt's description.
    const QMetaObject* own = object->metaObject();
    if (widget->isWindow() && className == QLatin1String(own->className()) &&
        QByteArray(own->className()).startsWith("dudi::") &&
        own->superClass() == &QWidget::staticMetaObject)
        return new WindowAccessible(widget);
    return nullptr;
}

} // namespace

void installAccessibleWidgets() {
    static const bool installed = [] {
        QAccessible::installFactory(describeWidget);
        return true;
    }();
    (void)installed;
}

} // namespace dudi
