/*
 * Serves the dbusmenu calls from the entry list: id 0 is the root, id n is m_entries[n-1], and
 * every reply is built on demand by properties. setEntries bumps the revision and signals
 * LayoutUpdated so that hosts read the layout again; GetLayout returns the same revision. Clicks
 * are deferred to the event loop and check the id again, since the entries may have been replaced
 * meanwhile.
 */
#include "platform/linux/DBusMenuObject.h"

#include <QTimer>

#include <utility>

namespace dudi {

// The root is entry 0; the entries follow from 1 in their order.
void DBusMenuObject::setEntries(std::vector<TrayMenuEntry> entries) {
    m_entries = std::move(entries);
    emit LayoutUpdated(++m_revision, 0);
}

// With no names asked for, every property is returned; unknown names are left out rather than
// reported, and an unknown id yields an empty map.
QVariantMap DBusMenuObject::properties(int id, const QStringList& names) const {
    QVariantMap all;
    if (id == 0) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (isEntry(id)) {
        all.insert(QStringLiteral("label"),
                   QString::fromStdString(m_entries[static_cast<std::size_t>(id - 1)].text));
        all.insert(QStringLiteral("enabled"), true);
        all.insert(QStringLiteral("visible"), true);
    }
    if (names.isEmpty())
        return all;
    QVariantMap asked;
    for (const QString& name : names)
        if (all.contains(name))
            asked.insert(name, all.value(name));
    return asked;
}

uint DBusMenuObject::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                               MenuLayout& layout) {
    layout = MenuLayout{parentId, properties(parentId, propertyNames), {}};
    // Only the root has children, all on one level; depth 0 asks for the node alone. With two
    // entries and depth -1, the children are ids 1 and 2.
    if (parentId == 0 && recursionDepth != 0)
        for (int id = 1; isEntry(id); ++id)
            layout.children << MenuLayout{id, properties(id, propertyNames), {}};
    return m_revision;
}

MenuItemPropertiesList DBusMenuObject::GetGroupProperties(const QList<int>& ids,
                                                          const QStringList& propertyNames) {
    MenuItemPropertiesList out;
    for (int id : ids)
        if (id == 0 || isEntry(id))
            out << MenuItemProperties{id, properties(id, propertyNames)};
    return out;
}

QDBusVariant DBusMenuObject::GetProperty(int id, const QString& name) {
    return QDBusVariant(properties(id, {}).value(name));
}

void DBusMenuObject::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (eventId != QLatin1String("clicked") || !isEntry(id))
        return;
    // After the reply: the action may end the program or open a window.
    QTimer::singleShot(0, this, [this, id] {
        // setEntries may have shrunk the list before the timer fires, hence the second check.
        if (isEntry(id))
            m_entries[static_cast<std::size_t>(id - 1)].chosen();
    });
}

// Returns the ids that are not entries, the root included.
QList<int> DBusMenuObject::EventGroup(const MenuEvents& events) {
    QList<int> unknown;
    for (const MenuEvent& event : events) {
        if (isEntry(event.id))
            Event(event.id, event.eventId, event.data, event.timestamp);
        else
            unknown << event.id;
    }
    return unknown;
}

bool DBusMenuObject::AboutToShow(int) {
    // false: nothing changes when the menu opens, so hosts need not fetch it again.
    return false;
}

QList<int> DBusMenuObject::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    // The root and existing entries pass; no id is ever reported as needing an update.
    for (int id : ids)
        if (id != 0 && !isEntry(id))
            idErrors << id;
    return {};
}

} // namespace dudi
