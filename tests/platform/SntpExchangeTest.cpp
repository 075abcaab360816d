// The UDP exchange against a real NTP server (chronyd, started by the test on loopback, never
// allowed to touch this machine's clock) and against a scripted peer on loopback.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "core/AppError.h"
#include "platform/SntpClient.h"
#include "platform/SystemServices.h"
#include "platform/UdpSntpExchange.h"
#include "ports/Clock.h"
#include "tests/support/FakeTimeSync.h"
#include "tests/support/WaitScale.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// Every socket and server in these tests binds to or sends to this address, so no datagram leaves
// the machine.
constexpr auto kLoopback = "127.0.0.1";

// The system clock read with a shift, as a computer whose clock is off would read it.
class ShiftedClock final : public Clock {
public:
    // shift is added to every reading of the system clock, in the same LocalMs units; zoneFails
    // makes zoneBiasMinutes throw instead of answering, which the zone test uses to fail the
    // exchange before any request goes out.
    explicit ShiftedClock(LocalMs shift = 0, bool zoneFails = false)
        : m_shift(shift), m_zoneFails(zoneFails) {}
    LocalMs nowLocal() const override { return m_system->nowLocal() + m_shift; }
    int zoneBiasMinutes() const override {
        // The message is compared word for word by AZoneThatCannotBeReadFailsBeforeAnythingIsSent,
        // so changing it breaks that test.
        if (m_zoneFails)
            throw PlatformError("zone information unavailable");
        return m_system->zoneBiasMinutes();
    }

private:
    // The real clock that both readings start from, built once per ShiftedClock by
    // makeSystemClock.
    std::unique_ptr<Clock> m_system = makeSystemClock();
    LocalMs m_shift;
    bool m_zoneFails;
};

// Runs one synchronisation and waits for its report, returning nothing if none comes within 20 s
// of real time; this wait is not scaled. The report may arrive synchronously inside synchronise.
// QEventLoop::quit does nothing on a loop that is not running, so the loop is entered only when no
// report has come yet; otherwise it would sit out the full 20 s.
std::optional<SyncReport> runSync(SntpClient& client) {
    std::optional<SyncReport> report;
    QEventLoop loop;
    client.synchronise([&](const SyncReport& r) {
        report = r;
        loop.quit();
    });
    // The timer has the loop as its context, so it goes away with the loop and cannot quit a later
    // one.
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    if (!report)
        loop.exec();
    return report;
}

// Gets an unused loopback port by binding port 0, then frees it when probe is destroyed on return,
// so chronyd can bind the same number.
quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress(QString::fromLatin1(kLoopback)), 0);
    return probe.localPort();
}

// chronyd serving its own clock (which is this machine's) at stratum 8 on an unprivileged
// loopback port. -x: it never tries to adjust the clock; it also runs without CAP_SYS_TIME.
class ChronyServer {
public:
    // Writes a configuration into the temporary folder, then starts chronyd through setpriv with
    // sys_time removed from the bounding and inheritable capability sets. cmdport 0 and
    // bindcmdaddress / turn off chrony's command sockets, so only the NTP port on loopback is
    // opened.
    ChronyServer() {
        port = freeUdpPort();
        const QString conf = m_dir.filePath(QStringLiteral("chrony.conf"));
        QFile file(conf);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("port %1\nbindaddress 127.0.0.1\nallow 127.0.0.1\n"
                                  "local stratum 8\ncmdport 0\nbindcmdaddress /\n"
                                  "pidfile %2\n")
                       .arg(port)
                       .arg(m_dir.filePath(QStringLiteral("chronyd.pid")))
                       .toUtf8());
        file.close();
        const QString chronyd = path();
        // -x keeps chronyd from adjusting the clock, and -d keeps it in the foreground, so
        // m_process owns it and terminate reaches it.
        QStringList args{QStringLiteral("--bounding-set=-sys_time"),
                         QStringLiteral("--inh-caps=-sys_time"), chronyd, QStringLiteral("-x"),
                         QStringLiteral("-d")};
        // As root it would switch to its own user, who may not read the temporary folder.
        args << (geteuid() == 0 ? QStringList{QStringLiteral("-u"), QStringLiteral("root")}
                                : QStringList{QStringLiteral("-U")});
        args << QStringLiteral("-f") << conf;
        // chronyd's own messages go to the test's stderr, where a failed start can be read.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("setpriv"), args);
        // ready is true only when the build found a chronyd, the process started and the server
        // answered a request; tests assert on it instead of failing inside the constructor. With
        // no chronyd, setpriv is still started, but ready stays false.
        ready = !chronyd.isEmpty() && m_process.waitForStarted() && answers();
    }
    // Asks chronyd to stop and kills it after 5 s; the second wait reaps a killed process before
    // m_dir removes the folder that holds its configuration and pid file.
    ~ChronyServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    quint16 port = 0;
    bool ready = false;

    // The chronyd the build found: Debian's package unpacked by tools/dev.sh, or an installed
    // one.
    static QString path() {
        // DUDI_CHRONYD is the path set by the build; an empty result means no usable chronyd and
        // makes the real-server tests skip.
        const QString chronyd = QStringLiteral(DUDI_CHRONYD);
        return QFileInfo(chronyd).isExecutable() ? chronyd : QString();
    }

private:
    // Sends plain requests until the server answers one, for up to five seconds (scaled).
    bool answers() {
        QUdpSocket socket;
        socket.bind(QHostAddress(QString::fromLatin1(kLoopback)), 0);
        // Any datagram that arrives counts as an answer; neither its content nor this request's
        // transmit time of ntpFromUtcMs(0) is checked.
        const SntpPacket request = sntpRequest(ntpFromUtcMs(0));
        const QDeadlineTimer deadline(dudi::test::scaledMs(5000));
        // One request, then a wait of up to 200 ms for a datagram, repeated until the scaled 5 s
        // deadline.
        while (!deadline.hasExpired()) {
            socket.writeDatagram(reinterpret_cast<const char*>(request.data()), request.size(),
                                 QHostAddress(QString::fromLatin1(kLoopback)), port);
            if (socket.waitForReadyRead(200))
                return true;
        }
        return false;
    }

    // Declared before m_process, so the folder is destroyed after the process object.
    QTemporaryDir m_dir;
    QProcess m_process;
};

// A reply to a request: the server's clock ahead of the request's transmit time by the offset.
QByteArray answerTo(const QByteArray& request, std::int64_t serverAheadMs, int leap = 0,
                    int stratum = 3) {
    const NtpTimestamp sent =
        readNtpTimestamp(reinterpret_cast<const std::uint8_t*>(request.constData()) + 40);
    // The server time is the client's transmit time plus serverAheadMs. Receive and transmit are
    // both set to it, so no server time passes between them, and the loopback round trip is near
    // zero. The measured offset therefore comes out close to serverAheadMs: 2000 gives about
    // 2'000'000 µs, which the tests expect within 10 ms.
    const std::int64_t serverNow = utcMsFromReceived(sent) + serverAheadMs;
    SntpPacket p{};
    // NTP header byte 0: leap indicator in the top two bits, version 3, mode 4 (server); byte 1 is
    // the stratum. The request's transmit time is echoed as originate at 24.
    p[0] = static_cast<std::uint8_t>(leap << 6 | 3 << 3 | 4);
    p[1] = static_cast<std::uint8_t>(stratum);
    writeNtpTimestamp(p.data() + 24, sent);
    writeNtpTimestamp(p.data() + 32, ntpFromUtcMs(serverNow));
    writeNtpTimestamp(p.data() + 40, ntpFromUtcMs(serverNow));
    return QByteArray(reinterpret_cast<const char*>(p.data()), p.size());
}

// A server on loopback that answers each request as the test's script says, with a second
// socket beside it to send from a port the request did not go to.
class ScriptedPeer {
public:
    using Script = std::function<void(ScriptedPeer& peer, const QNetworkDatagram& request)>;

    // Both sockets take free loopback ports. Tests aim the exchange at server.localPort(), so
    // other is a port the request never went to.
    explicit ScriptedPeer(Script script) : m_script(std::move(script)) {
        server.bind(QHostAddress(QString::fromLatin1(kLoopback)), 0);
        other.bind(QHostAddress(QString::fromLatin1(kLoopback)), 0);
        // Drains every queued datagram, counting each in requests before the script sees it. The
        // state check ends the loop once a script has closed server, as the no-reply test does, so
        // nothing is read from a closed socket.
        QObject::connect(&server, &QUdpSocket::readyRead, [this] {
            while (server.state() == QAbstractSocket::BoundState && server.hasPendingDatagrams()) {
                const QNetworkDatagram request = server.receiveDatagram();
                ++requests;
                m_script(*this, request);
            }
        });
    }
    // Replies from the port the request reached, to the port it came from.
    void fromServer(const QNetworkDatagram& request, const QByteArray& data) {
        server.writeDatagram(data, request.senderAddress(), request.senderPort());
    }
    // Same destination, but sent from other, so its source port is not the one the request was
    // sent to.
    void fromOther(const QNetworkDatagram& request, const QByteArray& data) {
        other.writeDatagram(data, request.senderAddress(), request.senderPort());
    }

    QUdpSocket server;
    QUdpSocket other;
    int requests = 0;

private:
    Script m_script;
};

// Passes when the actual value is within tolerance of the expected one, both in microseconds; on
// failure it prints the actual value next to the expected one.
void expectNear(std::int64_t actualUs, std::int64_t expectedUs, std::int64_t toleranceUs) {
    EXPECT_LE(std::llabs(actualUs - expectedUs), toleranceUs)
        << actualUs << " µs, expected " << expectedUs;
}

class SntpExchangeTest : public testing::Test {
protected:
    // Records each correction passed to it; the tests count them to see whether the clock would
    // have been set.
    RecordingClockSetter setter;
};

} // namespace

TEST_F(SntpExchangeTest, ARealServerOnLoopbackFindsTheClockRightAndSetsItOnce) {
    if (ChronyServer::path().isEmpty())
        GTEST_SKIP() << "no chronyd at " DUDI_CHRONYD " (tools/dev.sh test unpacks one)";
    ChronyServer chrony;
    ASSERT_TRUE(chrony.ready) << "chronyd did not answer on port " << chrony.port;
    ShiftedClock clock;
    UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), chrony.port,
                             kSntpReceiveTimeoutMs);
    SntpClient client(exchange, setter);

    const std::optional<SyncReport> report = runSync(client);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ExchangeResult::Kind::Reply);
    EXPECT_EQ(report->clock.fate, ClockFate::Set);
    // The unshifted clock reads the same system time that chronyd serves, so the offset should be
    // near zero.
    expectNear(client.offsetUs(), 0, 10'000);
    EXPECT_GE(client.delayUs(), 0);
    ASSERT_EQ(setter.corrections.size(), 1u);
    // T1 + θ + δ differs from the arrival plus θ only by the server's own time.
    expectNear(setter.corrections[0].stepUs(), client.offsetUs(), 1000);
}

TEST_F(SntpExchangeTest, ARealServerSeesAClockThreeSecondsBehind) {
    if (ChronyServer::path().isEmpty())
        GTEST_SKIP() << "no chronyd at " DUDI_CHRONYD " (tools/dev.sh test unpacks one)";
    ChronyServer chrony;
    ASSERT_TRUE(chrony.ready) << "chronyd did not answer on port " << chrony.port;
    // The local clock reads 3000 ms behind the time chronyd serves, so the offset and the step
    // both come out near +3'000'000 µs.
    ShiftedClock clock(-3000);
    UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), chrony.port,
                             kSntpReceiveTimeoutMs);
    SntpClient client(exchange, setter);

    ASSERT_TRUE(runSync(client));
    expectNear(client.offsetUs(), 3'000'000, 10'000);
    ASSERT_EQ(setter.corrections.size(), 1u);
    expectNear(setter.corrections[0].stepUs(), 3'000'000, 10'000);
}

TEST_F(SntpExchangeTest, DatagramsThatDoNotAnswerOurRequestAreIgnored) {
    using Send = std::function<void(ScriptedPeer&, const QNetworkDatagram&)>;
    // Each decoy claims the server is an hour ahead (3'600'000 ms) and goes out before the genuine
    // reply, which claims 2000 ms. An accepted decoy would make the offset about 3'600'000'000 µs
    // instead of the expected 2'000'000.
    struct Case {
        const char* name;
        Send decoy;
    } cases[] = {
        {"a forged answer from another port",
         [](ScriptedPeer& p, const QNetworkDatagram& r) {
             p.fromOther(r, answerTo(r.data(), 3'600'000));
         }},
        {"a wrong originate",
         [](ScriptedPeer& p, const QNetworkDatagram& r) {
             QByteArray a = answerTo(r.data(), 3'600'000);
             // Flips the lowest bit of byte 31, the last byte of the originate field at 24 to 31,
             // so it no longer equals the request's transmit time.
             a[31] = static_cast<char>(a[31] ^ 1);
             p.fromServer(r, a);
         }},
        {"a client-mode packet",
         [](ScriptedPeer& p, const QNetworkDatagram& r) {
             QByteArray a = answerTo(r.data(), 3'600'000);
             // Overwrites byte 0 with the header of a client-mode packet and keeps every timestamp
             // valid.
             a[0] = 0x1B;
             p.fromServer(r, a);
         }},
        {"a truncated answer",
         [](ScriptedPeer& p, const QNetworkDatagram& r) {
             // 47 bytes, one short of a full reply.
             p.fromServer(r, answerTo(r.data(), 3'600'000).left(47));
         }},
        {"an oversized datagram from another port",
         [](ScriptedPeer& p, const QNetworkDatagram& r) {
             // One byte too long. The same datagram from server fails the exchange in
             // AnOversizedReplyFromTheServerEndsTheExchangeWithAnError; from other it is expected
             // to be ignored.
             p.fromOther(r, answerTo(r.data(), 3'600'000) + '\0');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh setter, peer and clock for each case, so the corrections and request counts of
        // one case cannot carry into the next.
        RecordingClockSetter caseSetter;
        ScriptedPeer peer([&c](ScriptedPeer& p, const QNetworkDatagram& r) {
            c.decoy(p, r);
            p.fromServer(r, answerTo(r.data(), 2000));
        });
        ShiftedClock clock;
        UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), peer.server.localPort(),
                                 kSntpReceiveTimeoutMs);
        SntpClient client(exchange, caseSetter);

        const std::optional<SyncReport> report = runSync(client);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->clock.fate, ClockFate::Set);
        expectNear(client.offsetUs(), 2'000'000, 10'000);
        ASSERT_EQ(caseSetter.corrections.size(), 1u);
        expectNear(caseSetter.corrections[0].stepUs(), 2'000'000, 10'000);
    }
}

TEST_F(SntpExchangeTest, NoReplyWaitsTheLimitAndKeepsTheLastOffset) {
    // The first request is answered; then the server goes away, its port closed.
    ScriptedPeer peer([](ScriptedPeer& p, const QNetworkDatagram& r) {
        // Claiming 75'004 ms behind gives an offset near -75'004'000 µs; closing server right
        // after this reply leaves every later request unanswered.
        p.fromServer(r, answerTo(r.data(), -75'004));
        p.server.close();
    });
    ShiftedClock clock;
    UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), peer.server.localPort(),
                             kSntpReceiveTimeoutMs);
    SntpClient client(exchange, setter);
    ASSERT_TRUE(runSync(client));
    const std::int64_t offset = client.offsetUs();
    expectNear(offset, -75'004'000, 10'000);

    // The second run has to wait out the receive limit: at least kSntpReceiveTimeoutMs, less 100
    // ms of slack.
    QElapsedTimer waited;
    waited.start();
    const std::optional<SyncReport> report = runSync(client);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ExchangeResult::Kind::NoReply);
    EXPECT_EQ(report->clock.fate, ClockFate::NoReply);
    EXPECT_GE(waited.elapsed(), kSntpReceiveTimeoutMs - 100);
    // A round without a reply keeps the last measured offset and adds no correction, so the count
    // stays at the first run's one.
    EXPECT_EQ(client.offsetUs(), offset);
    EXPECT_EQ(setter.corrections.size(), 1u);
}

TEST_F(SntpExchangeTest, AnOversizedReplyFromTheServerEndsTheExchangeWithAnError) {
    ScriptedPeer peer([](ScriptedPeer& p, const QNetworkDatagram& r) {
        // One byte longer than a full reply, sent from the right port.
        p.fromServer(r, answerTo(r.data(), 2000) + '\0');
    });
    ShiftedClock clock;
    UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), peer.server.localPort(),
                             kSntpReceiveTimeoutMs);
    SntpClient client(exchange, setter);

    const std::optional<SyncReport> report = runSync(client);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ExchangeResult::Kind::Failed);
    // The error detail must name the 48-byte size the reply broke. No offset was ever measured, so
    // offsetUs still reads 0.
    EXPECT_NE(report->clock.detail.find("48"), std::string::npos) << report->clock.detail;
    EXPECT_EQ(client.offsetUs(), 0);
    EXPECT_TRUE(setter.corrections.empty());
}

TEST_F(SntpExchangeTest, AnUnsynchronisedServerIsMeasuredButNotBelieved) {
    ScriptedPeer peer([](ScriptedPeer& p, const QNetworkDatagram& r) {
        // Leap indicator 3, the unsynchronised value: the offset is still measured near 2 s, but
        // no correction is made.
        p.fromServer(r, answerTo(r.data(), 2000, 3));
    });
    ShiftedClock clock;
    UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), peer.server.localPort(),
                             kSntpReceiveTimeoutMs);
    SntpClient client(exchange, setter);

    const std::optional<SyncReport> report = runSync(client);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->clock.fate, ClockFate::ServerUnsynchronised);
    expectNear(client.offsetUs(), 2'000'000, 10'000);
    EXPECT_TRUE(setter.corrections.empty());
}

TEST_F(SntpExchangeTest, AZoneThatCannotBeReadFailsBeforeAnythingIsSent) {
    ScriptedPeer peer([](ScriptedPeer& p, const QNetworkDatagram& r) {
        p.fromServer(r, answerTo(r.data(), 2000));
    });
    // No shift, but zoneBiasMinutes throws.
    ShiftedClock clock(0, true);
    UdpSntpExchange exchange(clock, QString::fromLatin1(kLoopback), peer.server.localPort(),
                             kSntpReceiveTimeoutMs);
    SntpClient client(exchange, setter);

    const std::optional<SyncReport> report = runSync(client);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ExchangeResult::Kind::Failed);
    // The detail is the PlatformError message, word for word.
    EXPECT_EQ(report->clock.detail, "zone information unavailable");
    // Delivers any datagram already queued on the peer's socket, so a request that did go out
    // would show up in requests.
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.requests, 0);
}

int main(int argc, char** argv) {
    // The event loops, timers and sockets used by the tests need a QCoreApplication that exists
    // before any test runs.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
