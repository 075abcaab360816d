// The time-service setter against python-dbusmock's timedated on a private bus that the test
// starts: nothing here reaches the machine's own time service or its clock.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "platform/linux/TimedateClockSetter.h"

using namespace dudi;

namespace {

// The time service's bus name and object path, served here only by the mock on the private bus.
constexpr auto kService = "org.freedesktop.timedate1";
constexpr auto kPath = "/org/freedesktop/timedate1";

// A D-Bus daemon of the test's own, with no services to start and everything allowed.
class PrivateBus {
public:
    // Writes a bus configuration into the temporary folder: a system-type bus listening on a Unix
    // socket in that folder, EXTERNAL authentication, and a default policy that allows any
    // destination, any owner and eavesdropping. The daemon runs in the foreground and prints its
    // address; the first line of its output is read as that address. If it does not start or print
    // within 10 s, address stays empty and each test fails on that.
    PrivateBus() {
        const QString conf = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(conf);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n"
                       "<busconfig><type>system</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_dir.path())
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral(DUDI_DBUS_DAEMON),
                       {QStringLiteral("--config-file=") + conf, QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10'000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Stops only the daemon; m_dir is declared first, so the folder with the socket is removed
    // after the daemon object is gone.
    ~PrivateBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// dbusmock's timedated template on the private bus, logging every call into a file.
class MockTimedated {
public:
    /// ntp: whether the system keeps the clock itself, and whether that sync has reached its
    /// server (the template reports both alike).
    explicit MockTimedated(const QString& busAddress, bool ntp = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DBUS_SYSTEM_BUS_ADDRESS points dbusmock's --system at the private bus instead of the
        // machine's system bus.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
        m_mock.setProcessEnvironment(env);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // NTP becomes the template's initial value; the log file receives each method call the
        // mock serves, which setTimeCalls reads back.
        m_mock.start(QStringLiteral(DUDI_SYSTEM_PYTHON),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral("timedated"),
                      QStringLiteral("--parameters"),
                      ntp ? QStringLiteral("{\"NTP\": true}") : QStringLiteral("{\"NTP\": false}"),
                      QStringLiteral("--logfile"), logPath()});
        // A separately named connection for the test itself, used to poll for registration and for
        // the Mock and Properties calls.
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("test-observer")));
        QElapsedTimer waited;
        waited.start();
        // Polls every 100 ms for up to 20 s. waitForFinished serves as the sleep and ends the wait
        // early if the mock exits, in which case ready stays false.
        while (waited.elapsed() < 20'000 && m_mock.state() != QProcess::NotRunning &&
               !m_bus->interface()->isServiceRegistered(QLatin1String(kService)))
            m_mock.waitForFinished(100);
        ready = m_bus->interface()->isServiceRegistered(QLatin1String(kService));
    }
    ~MockTimedated() {
        m_mock.terminate();
        m_mock.waitForFinished(5000);
        // The connection is released before disconnectFromBus, so the name test-observer is free
        // again. The next MockTimedated then connects to its own bus address instead of getting
        // this connection back from connectToBus.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("test-observer"));
    }

    /// Makes SetTime answer with the error, as the real service refuses.
    bool refuseWith(const QString& errorName, const QString& message) {
        // Redefines SetTime through the mock's AddMethod with in-signature xbb, no output and
        // Python code that raises a DBusException with the given name and message. The refusal
        // test calls it anew for each case before that case's SetTime.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(kService), QLatin1String(kPath),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        call << QLatin1String(kService) << QStringLiteral("SetTime") << QStringLiteral("xbb")
             << QString()
             << QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')")
                    .arg(message, errorName);
        // True only when the mock answered with a method return.
        return m_bus->call(call).type() == QDBusMessage::ReplyMessage;
    }

    bool setProperty(const QString& name, bool value) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(kService), QLatin1String(kPath),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        // Properties.Set expects the value wrapped in a variant, hence QDBusVariant.
        call << QLatin1String(kService) << name << QVariant::fromValue(QDBusVariant(value));
        return m_bus->call(call).type() == QDBusMessage::ReplyMessage;
    }

    /// The SetTime calls as the mock logged them: "SetTime <usec> <relative> <interactive>".
    QStringList setTimeCalls() const {
        QFile log(logPath());
        log.open(QIODevice::ReadOnly);
        QStringList calls;
        // "<time stamp> SetTime -75004500 True True"; a refusal adds a "SetTime raised" line.
        const QRegularExpression call(QStringLiteral("SetTime -?\\d+ (True|False) (True|False)$"));
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QRegularExpressionMatch match = call.match(QString::fromUtf8(line));
            if (match.hasMatch())
                calls << match.captured();
        }
        return calls;
    }

    bool ready = false;

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }

    QTemporaryDir m_dir;
    QProcess m_mock;
    std::unique_ptr<QDBusConnection> m_bus;
};

// Stands in for the kernel clock: holds decides what holdsTimePrivilege reports, and each step is
// appended to the vector that steps points to, which must be set before any step is taken.
class FakeKernelClock final : public KernelClock {
public:
    bool holds = false;
    std::vector<std::int64_t>* steps = nullptr;

    bool holdsTimePrivilege() const override { return holds; }
    ClockSetOutcome step(std::int64_t stepUs) override {
        steps->push_back(stepUs);
        return {ClockFate::Set, {}};
    }
};

// A correction that moves the clock back by 75.004 5 s.
constexpr ClockCorrection kCorrection{1'000'000'000LL - 75'004'500, 1'000'000};

class TimedateClockSetterTest : public testing::Test {
protected:
    std::vector<std::int64_t> kernelSteps;

    // Builds the setter under test around a fresh FakeKernelClock that records into kernelSteps,
    // which belongs to the fixture and so outlives every setter.
    std::unique_ptr<TimedateClockSetter> setter(const QString& address, bool holdsPrivilege) {
        auto kernel = std::make_unique<FakeKernelClock>();
        kernel->holds = holdsPrivilege;
        kernel->steps = &kernelSteps;
        return std::make_unique<TimedateClockSetter>(std::move(kernel), address);
    }

    // Starts one setClock and pumps events in waits of up to 50 ms until the outcome arrives or 20
    // s pass; an empty result means no answer came.
    static std::optional<ClockSetOutcome> setClock(ClockSetter& s) {
        std::optional<ClockSetOutcome> outcome;
        s.setClock(kCorrection, [&](const ClockSetOutcome& o) { outcome = o; });
        QElapsedTimer waited;
        waited.start();
        while (!outcome && waited.elapsed() < 20'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return outcome;
    }
};

} // namespace

TEST_F(TimedateClockSetterTest, AsksTheTimeServiceOnceForTheStep) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    MockTimedated timedated(bus.address);
    ASSERT_TRUE(timedated.ready);
    auto s = setter(bus.address, true);

    const std::optional<ClockSetOutcome> outcome = setClock(*s);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->fate, ClockFate::Set);
    // The privilege is held, yet the step goes to the service as a relative SetTime of -75'004'500
    // µs with interaction allowed, and the kernel is never stepped.
    EXPECT_EQ(timedated.setTimeCalls(), QStringList{QStringLiteral("SetTime -75004500 True True")});
    EXPECT_TRUE(kernelSteps.empty());
}

TEST_F(TimedateClockSetterTest, AClockKeptByNtpIsNotAskedToBeSet) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    MockTimedated timedated(bus.address, true);
    ASSERT_TRUE(timedated.ready);
    // The same mock serves both rounds and only NTPSynchronized changes; systemSynchronised must
    // follow it while the fate stays AutomaticSyncOn.
    for (const bool synchronised : {true, false}) {
        SCOPED_TRACE(synchronised);
        ASSERT_TRUE(timedated.setProperty(QStringLiteral("NTPSynchronized"), synchronised));
        auto s = setter(bus.address, true);
        const std::optional<ClockSetOutcome> outcome = setClock(*s);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->fate, ClockFate::AutomaticSyncOn);
        EXPECT_EQ(outcome->systemSynchronised, synchronised);
        EXPECT_EQ(outcome->detail, "");
    }
    // No password prompt for a change the service would refuse, and no kernel step behind it.
    EXPECT_TRUE(timedated.setTimeCalls().isEmpty());
    EXPECT_TRUE(kernelSteps.empty());
}

TEST_F(TimedateClockSetterTest, ARefusalOfTheTimeServiceIsReported) {
    // Each error name the service may raise and the fate it should map to; only the unknown error
    // passes its message on as detail.
    struct Case {
        const char* error;
        ClockFate fate;
        const char* detail;
    } cases[] = {
        {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled", ClockFate::AutomaticSyncOn, ""},
        {"org.freedesktop.DBus.Error.AccessDenied", ClockFate::NoPermission, ""},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", ClockFate::NoPermission,
         ""},
        {"org.example.Error.Odd", ClockFate::NotSet, "odd failure"},
    };
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    MockTimedated timedated(bus.address);
    ASSERT_TRUE(timedated.ready);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(
            timedated.refuseWith(QString::fromLatin1(c.error), QStringLiteral("odd failure")));
        auto s = setter(bus.address, true);
        const std::optional<ClockSetOutcome> outcome = setClock(*s);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->fate, c.fate);
        EXPECT_EQ(outcome->detail, c.detail);
    }
    // A refused call is still logged as a SetTime call, so there is one per case.
    EXPECT_EQ(timedated.setTimeCalls().size(), std::size(cases));
    // The service said no: the kernel is not asked behind its back.
    EXPECT_TRUE(kernelSteps.empty());
}

TEST_F(TimedateClockSetterTest, WithoutATimeServiceOnlyAPrivilegedProcessStepsTheKernelClock) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    // Once the private bus with no timedated registered on it, once an address with no bus behind
    // it; both must fall back to the privilege check.
    for (const QString& address : {bus.address, QStringLiteral("unix:path=/nonexistent/bus")}) {
        SCOPED_TRACE(address.toStdString());
        // Cleared for each address, so the check below sees only this round's step.
        kernelSteps.clear();
        auto unprivileged = setter(address, false);
        std::optional<ClockSetOutcome> outcome = setClock(*unprivileged);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->fate, ClockFate::NoPermission);
        EXPECT_TRUE(kernelSteps.empty());

        auto privileged = setter(address, true);
        outcome = setClock(*privileged);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->fate, ClockFate::Set);
        // Exactly one kernel step, the same -75'004'500 µs the service would have been asked for.
        EXPECT_EQ(kernelSteps, std::vector<std::int64_t>{-75'004'500});
    }
}

TEST(KernelClock, TheTimePrivilegeIsSeenAsTheProcessHoldsIt) {
    // Reads this process's effective capability mask, the hex number after CapEff:, and takes the
    // bit marked below.
    QFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    bool held = false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("CapEff:"))
            held = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> 25 & 1) != 0; // CAP_SYS_TIME
    QProcess probe;
    // The probe prints 1 or 0. Started as a child of this process, it must agree with the mask
    // read here.
    probe.start(QStringLiteral(DUDI_TIME_PRIVILEGE_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished());
    EXPECT_EQ(probe.readAll().trimmed(), held ? "1" : "0");

    // Run again under setpriv with sys_time removed from the bounding and inheritable sets, the
    // probe must report 0 whatever this process holds.
    probe.start(QStringLiteral("setpriv"),
                {QStringLiteral("--bounding-set=-sys_time"), QStringLiteral("--inh-caps=-sys_time"),
                 QStringLiteral(DUDI_TIME_PRIVILEGE_PROBE)});
    ASSERT_TRUE(probe.waitForFinished());
    EXPECT_EQ(probe.readAll().trimmed(), "0");
}

int main(int argc, char** argv) {
    // The D-Bus connections and the event pumping in setClock need a QCoreApplication for the
    // whole run.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
