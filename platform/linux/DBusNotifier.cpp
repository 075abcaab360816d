/*
 * Shows desktop notifications by calling Notify on org.freedesktop.Notifications over the session
 * bus without blocking the caller. With no session bus, notify calls failed before it returns.
 * Otherwise it starts the call, and a watcher's finished handler later passes the server's uint
 * notification id to shown or the error message to failed. makeDesktopNotifier hands this
 * implementation out as the DesktopNotifier.
 */
#include "platform/linux/DBusNotifier.h"

#include "platform/SystemServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace dudi {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The installed desktop entry and the icon it names.
constexpr const char* kAppId = "org.example.dudiraridav";
// A service that holds its name but does not answer must not hold back the pop-up that
// stands in for it for the bus's default 25 s.
constexpr int kAnswerWithinMs = 3000;
// The specification's urgency scale runs from 0 (low) to 2 (critical).
constexpr uchar kNormalUrgency = 1;

} // namespace

void DBusNotifier::notify(const AlertNotice& notice, std::uint32_t replaces, Shown shown,
                          Failed failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        failed("no session bus: " + bus.lastError().message().toStdString());
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kAppId));
    // The value is a uchar so that the hint is sent as a D-Bus byte, the type the specification
    // gives urgency.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency));
    // The arguments follow Notify's order: application name, id to replace (0 asks for a new
    // notification), icon, summary, body, no actions, hints and expiry in milliseconds.
    call << QStringLiteral("Dudiraridav") << uint{replaces} << QString::fromLatin1(kAppId)
         << QString::fromStdString(notice.summary) << QString::fromStdString(notice.body)
         << QStringList() << hints << int{notice.timeoutMs};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerWithinMs));
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [shown = std::move(shown), failed = std::move(failed)](QDBusPendingCallWatcher* self) {
            // The deletion is deferred so that the watcher stays valid until this handler ends.
            self->deleteLater();
            const QDBusPendingReply<uint> reply = *self;
            if (reply.isError())
                failed(reply.error().message().toStdString());
            else
                shown(reply.value());
        });
}

std::unique_ptr<DesktopNotifier> makeDesktopNotifier() {
    return std::make_unique<DBusNotifier>();
}

} // namespace dudi
