/*
 * Tests the Tsyncfrm sync window on a real SntpClient whose network exchange and clock setter are
 * scripted fakes. A test clicks the button, then answers the waiting exchange by hand with a
 * chosen result, and everything that follows happens before answer returns. The window shows the
 * measured offset in lbl and the clock outcome in syncstatus, and it reports errors through a
 * callback that here collects their text in m_errors. init builds the fakes, then the client over
 * them, then the window over the client; cleanup resets the window first, then the client, then
 * the fakes. The last test swaps in a real UDP exchange against a silent local socket and checks
 * that the main bar's timer keeps firing during the wait.
 */
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "platform/SntpClient.h"
#include "platform/UdpSntpExchange.h"
#include "tests/support/BarRig.h"
#include "tests/support/FakeTimeSync.h"
#include "ui/Unit1.h"
#include "ui/syncunit.h"

using namespace dudi;
using namespace dudi::fakes;

class SyncWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedExchange> m_exchangeOwner;
    // Kept behind unique_ptr so that init can make fresh fakes for each test; exchange() and
    // setter() dereference them.
    std::unique_ptr<RecordingClockSetter> m_setterOwner;
    std::unique_ptr<SntpClient> m_client;
    QStringList m_errors;
    std::unique_ptr<Tsyncfrm> m_window;

    // An empty LocaleFacts by default; the aTwelveHourLocale test passes its own to get a 12-hour
    // format.
    std::unique_ptr<Tsyncfrm> makeWindow(SntpClient& client, LocaleFacts locale = {}) {
        return std::make_unique<Tsyncfrm>(client, std::move(locale),
                                          [this](const QString& text) { m_errors << text; });
    }
    // qFatal aborts the whole run instead of failing one test, so a renamed child stops everything
    // at once.
    template <class T> T* child(const char* name) {
        T* found = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    ScriptedExchange& exchange() { return *m_exchangeOwner; }
    RecordingClockSetter& setter() { return *m_setterOwner; }
    QString offsetLine() { return child<QLabel>("lbl")->text(); }
    QString status() { return child<QLabel>("syncstatus")->text(); }
    QPushButton* button() { return child<QPushButton>("Syncclockbtn"); }
    // The click must leave an exchange waiting before answer delivers the scripted result; the
    // checks after this helper read the window's reaction directly.
    void clickAndAnswer(const ExchangeResult& result) {
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY(exchange().waiting());
        exchange().answer(result);
    }

private slots:
    void init() {
        m_exchangeOwner = std::make_unique<ScriptedExchange>();
        m_setterOwner = std::make_unique<RecordingClockSetter>();
        m_errors.clear();
        m_client = std::make_unique<SntpClient>(exchange(), setter());
        m_window = makeWindow(*m_client);
    }
    void cleanup() {
        m_window.reset();
        m_client.reset();
        m_exchangeOwner.reset();
        m_setterOwner.reset();
    }

    void startsAsDesigned() {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("QTX Sync"));
        QCOMPARE(m_window->objectName(), QStringLiteral("syncfrm"));
        QCOMPARE(m_window->pos(), QPoint(192, 107));
        QCOMPARE(offsetLine(), QStringLiteral("--:--:--"));
        QCOMPARE(child<QLabel>("lbl")->geometry(), QRect(8, 0, 105, 13));
        QCOMPARE(child<QLabel>("lbl")->alignment(), Qt::AlignCenter);
        QCOMPARE(button()->text(), QStringLiteral("&Sync now!"));
        QCOMPARE(button()->geometry(), QRect(8, 16, 105, 25));
        QVERIFY(button()->isEnabled());
        QVERIFY(status().isEmpty());
        // The longest line, a 12-hour one, still fits the label.
        const QFontMetrics metrics(child<QLabel>("lbl")->font());
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("Off: - 12:01:15 AM.004")) <= 105);
        // The button ends at 16 + 25 = 41, so the status label must start below it and still lie
        // inside the window.
        QVERIFY(child<QLabel>("syncstatus")->geometry().top() >= 41);
        QVERIFY(m_window->rect().contains(child<QLabel>("syncstatus")->geometry()));
    }

    void closingOnlyHides() {
        m_window->show();
        // close returns true but only hides: the window keeps its object and its offset text.
        QVERIFY(m_window->close());
        QVERIFY(m_window->isHidden());
        QCOMPARE(offsetLine(), QStringLiteral("--:--:--"));
    }

    void aClickWaitsWithTheButtonDisabled() {
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY(exchange().waiting());
        QVERIFY(!button()->isEnabled());
        QCOMPARE(status(), QString::fromStdString(clockFateText(ClockFate::Waiting)));
        QCOMPARE(offsetLine(), QStringLiteral("--:--:--"));
        // The slot is called directly because the disabled button would ignore a mouse click; runs
        // staying at 1 shows that the busy client starts no second exchange.
        m_window->SyncclockbtnClick(); // a second click while waiting starts nothing
        QCOMPARE(exchange().runs, 1);

        // Offsets are in microseconds and are shown to the millisecond: 250'000 µs becomes
        // 00:00:00.250.
        exchange().answer(replyResult(250'000));
        QVERIFY(button()->isEnabled());
        QCOMPARE(offsetLine(), QStringLiteral("Off: 00:00:00.250"));
        QCOMPARE(status(), QStringLiteral("Clock set"));
        QCOMPARE(setter().corrections.size(), std::size_t{1});
        QVERIFY(m_errors.isEmpty());
    }

    // -75'004'000 µs is 1 min 15.004 s behind and is shown with "- ". 90'061'500'000 µs is 86 400
    // s + 3 661.5 s, shown as 01:01:01.500, so whole days drop out. The Unsynchronised and
    // BadStratum verdicts still show the offset but never reach the setter (0 clock sets).
    // NoPermission and AutomaticSyncOn come back from one setter call, and the status names the
    // reason.
    void outcomes_data() {
        QTest::addColumn<qint64>("offsetUs");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("setterFate");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("clockSets");
        const int accepted = int(ReplyVerdict::Accepted);
        const int set = int(ClockFate::Set);
        QTest::addRow("behind") << qint64(-75'004'000) << accepted << set << "Off: - 00:01:15.004"
                                << "Clock set" << 1;
        QTest::addRow("less than a second behind")
            << qint64(-45'000) << accepted << set << "Off: - 00:00:00.045"
            << "Clock set" << 1;
        QTest::addRow("a day and more ahead")
            << qint64(90'061'500'000) << accepted << set << "Off: 01:01:01.500"
            << "Clock set" << 1;
        QTest::addRow("leap indicator 3")
            << qint64(-45'000) << int(ReplyVerdict::Unsynchronised) << set << "Off: - 00:00:00.045"
            << "Clock not set: server unsynchronised" << 0;
        QTest::addRow("stratum 0")
            << qint64(2'000'000) << int(ReplyVerdict::BadStratum) << set << "Off: 00:00:02.000"
            << "Clock not set: server unsynchronised" << 0;
        QTest::addRow("no permission")
            << qint64(1'000) << accepted << int(ClockFate::NoPermission) << "Off: 00:00:00.001"
            << "Clock not set: no permission" << 1;
        QTest::addRow("automatic sync")
            << qint64(1'000) << accepted << int(ClockFate::AutomaticSyncOn) << "Off: 00:00:00.001"
            << "Clock not set: automatic time sync is on" << 1;
    }
    void outcomes() {
        QFETCH(qint64, offsetUs);
        QFETCH(int, verdict);
        QFETCH(int, setterFate);
        QFETCH(QString, line);
        QFETCH(QString, status);
        QFETCH(int, clockSets);
        setter().outcome = {ClockFate(setterFate), {}};
        clickAndAnswer(replyResult(offsetUs, 2000, ReplyVerdict(verdict)));
        QCOMPARE(offsetLine(), line);
        QCOMPARE(this->status(), status);
        QCOMPARE(int(setter().corrections.size()), clockSets);
        QVERIFY(m_errors.isEmpty());
    }

    // When the setter answers later, the window shows the Setting status and keeps the button
    // disabled with the old line. Only setter().answer() makes the offset and the final status
    // appear together.
    void theStatusFollowsAnAnswerThatTakesAWhileToSet() {
        setter().answerLater = true;
        setter().outcome = {ClockFate::NoPermission, {}};
        clickAndAnswer(replyResult(250'000));
        QCOMPARE(status(), QString::fromStdString(clockFateText(ClockFate::Setting)));
        QVERIFY(!button()->isEnabled());
        QCOMPARE(offsetLine(), QStringLiteral("--:--:--"));
        setter().answer();
        QCOMPARE(status(), QStringLiteral("Clock not set: no permission"));
        QCOMPARE(offsetLine(), QStringLiteral("Off: 00:00:00.250"));
        QVERIFY(button()->isEnabled());
    }

    // An empty ExchangeResult counts as no reply: the line shows the last offset, zero before any
    // reply. A no-reply after the -75.004 s reply keeps that line.
    void noReplyShowsTheLastOffset() {
        clickAndAnswer(ExchangeResult{});
        QCOMPARE(offsetLine(), QStringLiteral("Off: 00:00:00.000"));
        QCOMPARE(status(), QStringLiteral("No reply: clock not set"));
        clickAndAnswer(replyResult(-75'004'000));
        clickAndAnswer(ExchangeResult{});
        QCOMPARE(offsetLine(), QStringLiteral("Off: - 00:01:15.004"));
        QVERIFY(m_errors.isEmpty());
        QVERIFY(button()->isEnabled());
    }

    // A failure sends one fixed text to the error callback and puts the failure message in the
    // status. The line keeps the offset of the earlier successful reply.
    void anErrorShowsTheBoxAndKeepsTheLine() {
        clickAndAnswer(replyResult(250'000));
        clickAndAnswer(failedResult("pool.ntp.org: Host not found"));
        QCOMPARE(m_errors, QStringList{QStringLiteral("An Error occured")});
        QCOMPARE(offsetLine(), QStringLiteral("Off: 00:00:00.250"));
        QCOMPARE(status(), QStringLiteral("Failed: pool.ntp.org: Host not found"));
        QVERIFY(button()->isEnabled());
    }

    // With "h:mm:ss AP" the offset is formatted as a time of day after midnight, so 0:01:15 shows
    // as 12:01:15 AM and the milliseconds follow the marker.
    void aTwelveHourLocalePutsTheMarkerBeforeTheMilliseconds() {
        LocaleFacts twelve;
        twelve.longTimeFormat = "h:mm:ss AP";
        m_window = makeWindow(*m_client, twelve);
        clickAndAnswer(replyResult(-75'004'000));
        QCOMPARE(offsetLine(), QStringLiteral("Off: - 12:01:15 AM.004"));
    }

    // Destroying the window mid-exchange must leave the exchange no longer waiting and the client
    // no longer busy.
    void closingTheProgramDuringAnExchangeAbandonsIt() {
        QTest::mouseClick(button(), Qt::LeftButton);
        m_window.reset();
        QVERIFY(!exchange().waiting());
        QVERIFY(!m_client->busy());
    }

    // The real exchange to a server that never answers: the bar's own timer goes on firing
    // while the reply is awaited, not only after the wait.
    void theBarKeepsTickingWhileTheReplyIsAwaited() {
        BarRig rig;
        FakeClock& clock = rig.clock;
        clock.local = localAt(12, 0, 0);
        const BarRig::Bar owner = rig.makeBar(rig.services());
        TForm1& bar = *owner;
        auto* timer = bar.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);

        // Bound to a free loopback port and never read or answered, so the request can only time
        // out.
        QUdpSocket silentServer;
        QVERIFY(silentServer.bind(QHostAddress::LocalHost, 0));
        // A long wait, so that a wait that froze the program could not pass for a short one.
        const int waitMs = 30'000;
        UdpSntpExchange exchange(clock, QStringLiteral("127.0.0.1"), silentServer.localPort(),
                                 waitMs);
        SntpClient client(exchange, setter());
        m_window = makeWindow(client);

        QElapsedTimer sinceClick;
        std::vector<qint64> ticksWhileWaiting;
        // Times are recorded only while the client is busy, so only ticks that fall inside the
        // wait count.
        connect(timer, &QTimer::timeout, this, [&] {
            if (client.busy())
                ticksWhileWaiting.push_back(sinceClick.elapsed());
        });
        sinceClick.start();
        QTest::mouseClick(button(), Qt::LeftButton);
        // Two ticks must come within half the 30 s wait, so they cannot be ticks delivered after a
        // timeout.
        QTRY_VERIFY_WITH_TIMEOUT(ticksWhileWaiting.size() >= 2, waitMs / 2);
        QVERIFY2(ticksWhileWaiting[1] < waitMs / 2,
                 qPrintable(QString::number(ticksWhileWaiting[1])));
        QVERIFY(silentServer.hasPendingDatagrams()); // the request went out
        QVERIFY(!button()->isEnabled());
        // The window is built on the local client, so it is reset here; cleanup would reset it
        // only after the client is gone. The disconnect removes the lambda, which refers to this
        // slot's locals.
        m_window.reset();
        timer->disconnect(this);
    }
};

QTEST_MAIN(SyncWindowTest)
#include "SyncWindowTest.moc"
