/*
 * Steps the clock by a ClockCorrection through timedate1's SetTime, as a relative step that may
 * show a polkit prompt, and reports the outcome through done. Errors meaning the service is
 * unreachable fall back to the kernel clock, which is tried only when the process holds the time
 * privilege. Known refusals map to a ClockFate, and any other error is NotSet with its message. A
 * reply arrives later through the event loop, while an unconnected bus gets an answer at once.
 */
#include "platform/linux/TimedateClockSetter.h"
#include "platform/SystemServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <array>
#include <utility>

namespace dudi {
namespace {

constexpr auto kService = "org.freedesktop.timedate1";
constexpr auto kPath = "/org/freedesktop/timedate1";
constexpr auto kInterface = "org.freedesktop.timedate1";
// Long enough for the user to answer the administrator's password prompt.
constexpr int kAuthorisationTimeoutMs = 5 * 60 * 1000;

// No time service to ask: the kernel clock may be tried instead.
constexpr std::array kServiceMissing{
    "org.freedesktop.DBus.Error.ServiceUnknown",  "org.freedesktop.DBus.Error.NameHasNoOwner",
    "org.freedesktop.DBus.Error.UnknownObject",   "org.freedesktop.DBus.Error.UnknownInterface",
    "org.freedesktop.DBus.Error.UnknownMethod",   "org.freedesktop.DBus.Error.Disconnected",
    "org.freedesktop.DBus.Error.NoServer",        "org.freedesktop.DBus.Error.SpawnFailed",
    "org.freedesktop.DBus.Error.SpawnExecFailed", "org.freedesktop.DBus.Error.SpawnChildExited",
};

// Error names that map to a fate with no message; for example, PolicyKit1.Error.NotAuthorized
// gives NoPermission.
constexpr std::array kRefusals{
    std::pair{"org.freedesktop.DBus.Error.AccessDenied", ClockFate::NoPermission},
    std::pair{"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
              ClockFate::NoPermission},
    std::pair{"org.freedesktop.PolicyKit1.Error.NotAuthorized", ClockFate::NoPermission},
    std::pair{"org.freedesktop.timedate1.AutomaticTimeSyncEnabled", ClockFate::AutomaticSyncOn},
};

bool serviceMissing(const QString& errorName) {
    for (const char* name : kServiceMissing)
        if (errorName == QLatin1String(name))
            return true;
    return false;
}

ClockSetOutcome refusal(const QDBusError& error) {
    for (const auto& [name, fate] : kRefusals)
        if (error.name() == QLatin1String(name))
            return {fate, {}};
    return {ClockFate::NotSet, error.message().toStdString()};
}

} // namespace

TimedateClockSetter::TimedateClockSetter(std::unique_ptr<KernelClock> kernel, QString busAddress,
                                         QObject* parent)
    : QObject(parent), m_kernel(std::move(kernel)), m_busAddress(std::move(busAddress)) {}

TimedateClockSetter::~TimedateClockSetter() {
    // Only the private connection made by setClock is closed; the shared system bus stays open.
    if (!m_busAddress.isEmpty() && !m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void TimedateClockSetter::setClock(const ClockCorrection& correction, Done done) {
    // An empty address means the system bus, looked up on every call. A given address is connected
    // once, under a name built from this object's address in hex, and that name is reused
    // afterwards.
    if (m_busAddress.isEmpty()) {
        m_connectionName = QDBusConnection::systemBus().name();
    } else if (m_connectionName.isEmpty()) {
        m_connectionName = QStringLiteral("dudi-timedate-%1").arg(quintptr(this), 0, 16);
        QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    }
    const QDBusConnection bus(m_connectionName);
    const std::int64_t stepUs = correction.stepUs();
    // Without a connection the kernel clock is tried straight away, with no prompt.
    if (!bus.isConnected()) {
        withoutTimeService(stepUs, done);
        return;
    }

    // A step relative to the clock as the service reads it: the prompt may take a while.
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kInterface), QStringLiteral("SetTime"));
    const bool relative = true;
    const bool interactive = true;
    // SetTime takes the step in microseconds, then whether it is relative, then whether it may
    // prompt; a step of -1500000 moves the clock back 1.5 seconds.
    call << qint64{stepUs} << relative << interactive;
    call.setInteractiveAuthorizationAllowed(true);

    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAuthorisationTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, stepUs, done = std::move(done)](QDBusPendingCallWatcher* finished) {
                // The watcher is freed after this handler returns; done was moved into the lambda,
                // and each branch calls it once.
                finished->deleteLater();
                const QDBusPendingReply<> reply = *finished;
                if (!reply.isError())
                    done({ClockFate::Set, {}});
                else if (serviceMissing(reply.error().name()))
                    withoutTimeService(stepUs, done);
                else
                    done(refusal(reply.error()));
            });
}

void TimedateClockSetter::withoutTimeService(std::int64_t stepUs, const Done& done) {
    // Reached when no time service answers; without the privilege it reports NoPermission and
    // leaves the clock untouched.
    if (m_kernel->holdsTimePrivilege())
        done(m_kernel->step(stepUs));
    else
        done({ClockFate::NoPermission, {}});
}

std::unique_ptr<ClockSetter> makeSystemClockSetter() {
    return std::make_unique<TimedateClockSetter>(makeKernelClock());
}

} // namespace dudi
