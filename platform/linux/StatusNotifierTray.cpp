/*
 * Puts a StatusNotifier item on the session bus. It exports the item and menu objects at fixed
 * paths, claims a unique service name and asks the watcher to register it. add() registers once
 * and afterwards only updates, change() updates only while registered, and remove() gives up the
 * name and paths, also at destruction. Pictures are converted only when the icon kind changes, and
 * a watcher that appears anew gets the registration request again.
 */
#include "platform/linux/StatusNotifierTray.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QImage>
#include <QtEndian>

#include "platform/TrayPictures.h"
#include "platform/linux/DBusMenuObject.h"
#include "platform/linux/StatusNotifierItemObject.h"

namespace dudi {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

// Every size the picture has, as ARGB32 in network byte order.
SniPixmaps pixmapsOf(const QIcon& icon) {
    SniPixmaps out;
    // Makes one pixmap for each size the icon offers, so an icon with no sizes yields an empty
    // list.
    for (const QSize size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        SniPixmap pixmap{image.width(), image.height(), {}};
        pixmap.argb.reserve(static_cast<qsizetype>(image.sizeInBytes()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // ARGB32 keeps each pixel as a native 32-bit 0xAARRGGBB word, and swapping it to
                // big-endian lays the bytes out as A, R, G, B, so 0xFF102030 becomes FF 10 20 30.
                const quint32 big = qToBigEndian(row[x]);
                pixmap.argb.append(reinterpret_cast<const char*>(&big), sizeof big);
            }
        }
        out << pixmap;
    }
    return out;
}

class StatusNotifierTray final : public TrayService {
public:
    // Members are built in declaration order: m_bus first, because the watcher needs it, and
    // m_item's callback captures this.
    StatusNotifierTray()
        : m_bus(QDBusConnection::sessionBus()),
          m_item(kMenuPath, [this](TrayClick click) { clicked(click); }),
          m_watcher(kWatcher, m_bus, QDBusServiceWatcher::WatchForRegistration) {
        // A panel started anew has forgotten the item: it is told again.
        QObject::connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, &m_item, [this] {
            // Only a registered item is announced again; before add() or after remove() a new
            // watcher is ignored.
            if (m_registered)
                announce();
        });
    }

    ~StatusNotifierTray() override { remove(); }

    bool isAvailable() const override {
        return m_bus.interface() && m_bus.interface()->isServiceRegistered(kWatcher);
    }

    void add(const std::string& tip, TrayIcon icon) override {
        show(tip, icon);
        if (m_registered)
            return;
        // One name per item and program, as hosts expect them.
        static int made = 0;
        // The counter is shared by every tray in the process, so a second item, or one added again
        // after remove(), gets a fresh name such as org.kde.StatusNotifierItem-4242-2.
        m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++made);
        // The objects are exported before the name is claimed and the watcher is told, so they
        // exist by the time a host asks for them.
        m_bus.registerObject(kItemPath, &m_item, QDBusConnection::ExportAllContents);
        m_bus.registerObject(kMenuPath, &m_menu, QDBusConnection::ExportAllContents);
        m_bus.registerService(m_service);
        m_registered = true;
        announce();
    }

    void change(const std::string& tip, TrayIcon icon) override {
        if (m_registered)
            show(tip, icon);
    }

    void remove() override {
        if (!m_registered)
            return;
        // Hosts drop an item whose name leaves the bus.
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(kMenuPath);
        m_bus.unregisterObject(kItemPath);
        m_registered = false;
    }

    bool isRegistered() const override { return m_registered; }

    void setMenu(std::vector<TrayMenuEntry> entries) override {
        m_menu.setEntries(std::move(entries));
    }

private:
    void announce() {
        // Asked without waiting: a panel that does not answer must not stall the bar.
        QDBusMessage call =
            QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                           kWatcher, QStringLiteral("RegisterStatusNotifierItem"));
        call << m_service;
        // The reply is dropped, so a failed registration still leaves m_registered true and is
        // only retried when a watcher registers again.
        m_bus.asyncCall(call);
    }

    void show(const std::string& tip, TrayIcon icon) {
        // Pictures are rebuilt when the icon kind changes or none exist yet, which covers the
        // first call, since m_shown starts as Application with no pixmaps.
        if (icon != m_shown || m_pixmaps.isEmpty()) {
            m_pixmaps = pixmapsOf(loadTrayIcon(icon));
            m_shown = icon;
        }
        m_item.show(m_pixmaps, toolTipText(tip));
    }

    QDBusConnection m_bus;
    DBusMenuObject m_menu;
    StatusNotifierItemObject m_item;
    QDBusServiceWatcher m_watcher;
    QString m_service;
    bool m_registered = false;
    SniPixmaps m_pixmaps;
    TrayIcon m_shown = TrayIcon::Application;
};

} // namespace

std::unique_ptr<TrayService> makeStatusNotifierTray() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kWatcher))
        return nullptr;
    registerStatusNotifierTypes();
    return std::make_unique<StatusNotifierTray>();
}

} // namespace dudi
