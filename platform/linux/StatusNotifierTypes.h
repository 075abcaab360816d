#pragma once
// The structures a StatusNotifier item and its exported menu send over D-Bus, with their
// signatures.

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace dudi {

/// One size of the icon: width, height and ARGB32 pixels in network byte order, (iiay).
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
    friend bool operator==(const SniPixmap&, const SniPixmap&) = default;
};
using SniPixmaps = QList<SniPixmap>;

/// The item's tool tip: icon name, icon pixmaps, title and text, (sa(iiay)ss).
struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

/// A menu entry with its properties and entries below it, (ia{sv}av).
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

/// One entry's properties, (ia{sv}).
struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

/// One event of a group, (isvu).
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEvents = QList<MenuEvent>;

/// Makes the types above known to Qt D-Bus; once, before any item is exported.
void registerStatusNotifierTypes();

QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& event);

} // namespace dudi

Q_DECLARE_METATYPE(dudi::SniPixmap)
Q_DECLARE_METATYPE(dudi::SniToolTip)
Q_DECLARE_METATYPE(dudi::MenuLayout)
Q_DECLARE_METATYPE(dudi::MenuItemProperties)
Q_DECLARE_METATYPE(dudi::MenuEvent)
