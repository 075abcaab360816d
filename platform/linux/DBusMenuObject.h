/*
 * Exposes the tray menu on D-Bus in the com.canonical.dbusmenu shape: the Q_PROPERTY members and
 * public slots become the interface's properties and methods under the names the protocol uses,
 * and the signals become its signals. The entries are held in one vector, id n standing for its
 * (n-1)th element and id 0 for the root. Each entry's action runs when a host sends its "clicked"
 * event.
 */
#pragma once
// The tray icon's menu as a StatusNotifier host reads it: com.canonical.dbusmenu with one level
// of plain entries, whose "clicked" event runs the entry's action.

#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QStringList>

#include <vector>

#include "platform/linux/StatusNotifierTypes.h"
#include "ports/TrayService.h"

namespace dudi {

class DBusMenuObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    using QObject::QObject;

    /// Replaces the entries; hosts are told the layout changed.
    void setEntries(std::vector<TrayMenuEntry> entries);
    bool isEmpty() const { return m_entries.empty(); }

    // Fixed answers: protocol version 3, left-to-right text, normal status and no extra icon path.
    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   dudi::MenuLayout& layout);
    dudi::MenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                    const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const dudi::MenuEvents& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    QVariantMap properties(int id, const QStringList& names) const;
    // Valid entry ids are 1 to the entry count; 0 is the root and negatives match nothing.
    bool isEntry(int id) const { return id >= 1 && id <= static_cast<int>(m_entries.size()); }

    std::vector<TrayMenuEntry> m_entries;
    // Starts at 1 and grows by one with each setEntries.
    uint m_revision = 1;
};

} // namespace dudi
