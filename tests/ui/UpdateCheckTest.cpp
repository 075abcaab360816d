// The update check of the options dialog against an HTTP server of the test's own on loopback.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "platform/VersionFetch.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeServices.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/WaitScale.h"
#include "ui/optunit.h"

using namespace dudi;
using namespace dudi::fakes;

// Runs the HTTP server script named by DUDI_VERSION_SERVER with DUDI_PYTHON as one child process
// for the whole test case. Each test points a fresh options dialog's home page at one of the
// server's named cases, presses Check and reads the web_ver label, the link state, the opened
// pages and the log.
class UpdateCheckTest : public QObject {
    Q_OBJECT

    QProcess m_server;
    // Built from the port that the server prints on its first line of output; the TLS port comes
    // from the second line.
    QString m_base;
    QString m_secureBase; // the same server behind TLS with a self-signed certificate
    TClockSettings m_settings;
    RecordingLog m_log;
    RecordingPageOpener m_pages;
    VersionFetch m_versions;
    FakeAutostart m_autostart;
    std::unique_ptr<TForm2> m_dialog;

    // A shown dialog whose home page is the given case of the test server.
    void openAt(const QString& homePage) {
        m_dialog = std::make_unique<TForm2>(
            OptionsServices{m_settings, m_log, [] {}, m_pages, m_versions, m_autostart,
                            [](ColourValue, QWidget*) { return std::optional<ColourValue>(); },
                            [](const std::string&) {}, homePage.toStdString()});
        m_dialog->show();
    }
    void openCase(const char* name) { openAt(m_base + QLatin1String(name) + QLatin1Char('/')); }
    QLabel* webVer() { return m_dialog->findChild<QLabel*>(QStringLiteral("web_ver")); }
    QPushButton* checkButton() {
        return m_dialog->findChild<QPushButton*>(QStringLiteral("chk_updates"));
    }
    // Presses "Check" and waits until the button is usable again.
    void check(int waitMs = 5000) {
        QTest::mouseClick(checkButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(checkButton()->isEnabled(), waitMs);
    }
    // A link is also reached by Tab; plain text is passed over.
    bool looksLikeALink() {
        // All four signs must hold together: Tab focus, underline, the palette's link colour and a
        // pointing-hand cursor.
        return webVer()->focusPolicy() == Qt::StrongFocus && webVer()->font().underline() &&
               webVer()->palette().color(QPalette::WindowText) ==
                   QApplication::palette().color(QPalette::Active, QPalette::Link) &&
               webVer()->cursor().shape() == Qt::PointingHandCursor;
    }
    bool looksPlain() {
        return webVer()->focusPolicy() == Qt::NoFocus && !webVer()->font().underline() &&
               webVer()->palette().color(QPalette::WindowText) ==
                   QApplication::palette().color(QPalette::Active, QPalette::WindowText) &&
               webVer()->cursor().shape() == Qt::ArrowCursor;
    }
    void clickVersion() { QTest::mouseClick(webVer(), Qt::LeftButton); }
    // The server's next whole line, or what it printed of one when the deadline passed; its
    // error output with it when it ended.
    QByteArray serverLine(const QDeadlineTimer& deadline) {
        // The loop waits with the deadline's remaining time and ends on a whole line, a passed
        // deadline or a stopped server. On failure it returns diagnostic text, whose toInt() is 0,
        // so initTestCase's check fails and prints it.
        while (!m_server.canReadLine() && !deadline.hasExpired() &&
               m_server.state() == QProcess::Running)
            m_server.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        if (m_server.canReadLine())
            return m_server.readLine().trimmed();
        return "no line from the version server: " + m_server.readAll() +
               m_server.readAllStandardError();
    }

private slots:
    void initTestCase() {
        m_server.start(QStringLiteral(DUDI_PYTHON), {QStringLiteral(DUDI_VERSION_SERVER)});
        QVERIFY(m_server.waitForStarted());
        // The server makes its certificate first, which takes a while on a busy machine.
        const QDeadlineTimer deadline(dudi::test::scaledMs(30000));
        const QByteArray port = serverLine(deadline);
        QVERIFY2(port.toInt() > 0, port.constData());
        m_base = QStringLiteral("http://127.0.0.1:%1/").arg(port.toInt());
        const QByteArray securePort = serverLine(deadline);
        QVERIFY2(securePort.toInt() > 0, securePort.constData());
        m_secureBase = QStringLiteral("https://127.0.0.1:%1/").arg(securePort.toInt());
    }
    void cleanupTestCase() {
        // Closing the server's input gives it a chance to end on its own; after 3 s it is killed.
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
    }
    void init() {
        // The dialog itself is made inside each test by openAt, so only the recorders need
        // clearing here.
        m_log.lines.clear();
        m_pages.opened.clear();
    }
    void cleanup() { m_dialog.reset(); }

    void sameVersionStaysPlain() {
        openCase("same");
        QCOMPARE(webVer()->text(), QStringLiteral("not checked"));
        QTest::mouseClick(checkButton(), Qt::LeftButton);
        // "Checking..." and the disabled button are visible right after the click, before any
        // reply has arrived.
        QCOMPARE(webVer()->text(), QStringLiteral("Checking..."));
        QVERIFY(!checkButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(checkButton()->isEnabled(), 5000);
        QCOMPARE(webVer()->text(), QStringLiteral("Web: 1.5.8"));
        QVERIFY(!m_dialog->updateLinkArmed());
        QVERIFY(looksPlain());
        // The version matches, so neither a click nor Return opens a page or logs anything.
        clickVersion();
        QTest::keyClick(webVer(), Qt::Key_Return);
        QVERIFY(m_pages.opened.empty());
        QVERIFY(m_log.lines.empty());
    }

    // Any reply text that differs arms the link, even one differing only by a trailing line end.
    // Markup is shown literally, as the PlainText check confirms.
    void differentTextArmsTheLink_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addRow("trailing line end") << "newline"
                                           << "Web: 1.5.8\n";
        QTest::addRow("older") << "older"
                               << "Web: 1.5.7";
        QTest::addRow("markup") << "html"
                                << "Web: <b>2.0</b>";
    }
    void differentTextArmsTheLink() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        openAt(m_base + name + QLatin1Char('/'));
        check();
        QCOMPARE(webVer()->text(), shown);
        QCOMPARE(webVer()->textFormat(), Qt::PlainText);
        QVERIFY(m_dialog->updateLinkArmed());
        QVERIFY(looksLikeALink());
        clickVersion();
        // The armed link opens the home page the dialog was given, and Return opens it a second
        // time.
        QCOMPARE(m_pages.opened, std::vector<std::string>{(m_base + name + "/").toStdString()});
        QTest::keyClick(webVer(), Qt::Key_Return);
        QCOMPARE(m_pages.opened.size(), std::size_t{2});
    }

    // The case answers 1.5.7 and then 1.5.8. A later check that matches does not disarm the link;
    // only hiding and showing again resets the label and disarms it.
    void anArmedLinkStaysUntilTheNextShow() {
        openCase("alternate"); // 1.5.7, then 1.5.8
        check();
        QVERIFY(m_dialog->updateLinkArmed());
        check();
        QCOMPARE(webVer()->text(), QStringLiteral("Web: 1.5.8"));
        QVERIFY(m_dialog->updateLinkArmed());
        QVERIFY(looksLikeALink());

        m_dialog->hide();
        m_dialog->show();
        QCOMPARE(webVer()->text(), QStringLiteral("not checked"));
        QVERIFY(!m_dialog->updateLinkArmed());
        QVERIFY(looksPlain());
        clickVersion();
        QVERIFY(m_pages.opened.empty());
    }

    // A 404 and a reply without a body both show "Not found" and log nothing.
    void noFileGivesNotFound_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("404") << "missing";
        QTest::addRow("no body") << "empty";
    }
    void noFileGivesNotFound() {
        QFETCH(QString, name);
        openAt(m_base + name + QLatin1Char('/'));
        check();
        QCOMPARE(webVer()->text(), QStringLiteral("Not found"));
        QVERIFY(!m_dialog->updateLinkArmed());
        QVERIFY(looksPlain());
        QVERIFY(m_log.lines.empty());
    }

    void silentServerTimesOut() {
        openCase("hang");
        QElapsedTimer waited;
        waited.start();
        // The check is waited on for 6000 ms, longer than the default 5000, to leave room for
        // kFetchTimeoutMs; the 50 ms margin allows for timer slack.
        check(6000);
        QCOMPARE(webVer()->text(), QStringLiteral("Timeout"));
        QVERIFY2(waited.elapsed() >= kFetchTimeoutMs - 50, "the check gave up early");
        QVERIFY(looksPlain());
        QVERIFY(m_log.lines.empty());
        QVERIFY(checkButton()->isEnabled());
    }

    // Each failure shows a few words; the debug log has the whole reason.
    void failuresAreNamed_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        // Listening and then closing again gives a loopback port on which nothing listens, so
        // connecting to it is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        QTest::addRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)
                                 << "Failed: connection refused";
        // The test runs with a resolver that asks only loopback (private_network.sh).
        QTest::addRow("unknown host") << "http://dudiraridav.invalid/"
                                      << "Failed: host not found";
        // The same "same" case over TLS, which must fail because its certificate is self-signed.
        QTest::addRow("self-signed certificate") << m_secureBase + "same/"
                                                 << "Failed: certificate not trusted";
    }
    void failuresAreNamed() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        openAt(address);
        check();
        QCOMPARE(webVer()->text(), shown);
        QVERIFY(!m_dialog->updateLinkArmed());
        QVERIFY(looksPlain());
        // Each failure logs exactly one line, starting with the handler name and NetworkError.
        QCOMPARE(m_log.lines.size(), std::size_t{1});
        QVERIFY2(m_log.lines[0].starts_with("form2.chk_update : ERROR: NetworkError | "),
                 m_log.lines[0].c_str());
        QVERIFY(checkButton()->isEnabled());
    }

    // Header lines without end, too many or too long: the check stops reading at its bound,
    // long before its deadline, as for a reply without the file.
    void headerFloodIsCutShort_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("endless lines") << "headerflood";
        QTest::addRow("1 000 lines") << "manyheaders";
        QTest::addRow("1 MB line") << "longheader";
    }
    // Like a missing file: "Not found", no link and nothing logged.
    void headerFloodIsCutShort() {
        QFETCH(QString, name);
        openAt(m_base + name + QLatin1Char('/'));
        check();
        QCOMPARE(webVer()->text(), QStringLiteral("Not found"));
        QVERIFY(!m_dialog->updateLinkArmed());
        QVERIFY(m_log.lines.empty());
    }

    // Replies framed every way HTTP allows, and a moved file.
    void everyFramingIsRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("chunked after an interim reply") << "chunked";
        QTest::addRow("ended by the close") << "toclose";
        QTest::addRow("redirected") << "redirect";
    }
    // Each framing must yield the same text as the plain "same" case, so the link stays unarmed.
    void everyFramingIsRead() {
        QFETCH(QString, name);
        openAt(m_base + name + QLatin1Char('/'));
        check();
        QCOMPARE(webVer()->text(), QStringLiteral("Web: 1.5.8"));
        QVERIFY(!m_dialog->updateLinkArmed());
        QVERIFY(m_log.lines.empty());
    }

    void hugeFileIsReadOnlyUpToTheLimit() {
        openCase("big");
        check();
        const QString shown = webVer()->text();
        // The label is "Web: " (5 characters) plus kVersionTextLimit characters of the reply, so
        // reading stopped at the limit. The text starts with 9999, which differs from the dialog's
        // version, so the link is armed.
        QCOMPARE(shown.size(), 5 + kVersionTextLimit);
        QVERIFY(shown.startsWith(QStringLiteral("Web: 9999")));
        QVERIFY(m_dialog->updateLinkArmed());
    }

    void closingTheProgramDuringACheckIsSafe() {
        openCase("hang");
        QTest::mouseClick(checkButton(), Qt::LeftButton);
        // The dialog is destroyed while its request is still pending on the hanging case.
        m_dialog.reset();
        // Waiting past the fetch deadline plus 300 ms shows that the abandoned check logs nothing
        // when its deadline comes.
        QTest::qWait(kFetchTimeoutMs + 300); // the deadline of the dropped check passes quietly
        QVERIFY(m_log.lines.empty());
    }

    void missingNetworkModuleIsNamed() {
        QTemporaryDir empty;
        // A VersionFetch pointed at an empty directory finds no network module to use.
        VersionFetch withoutModule(empty.path());
        m_dialog = std::make_unique<TForm2>(
            OptionsServices{m_settings, m_log, [] {}, m_pages, withoutModule, m_autostart,
                            [](ColourValue, QWidget*) { return std::optional<ColourValue>(); },
                            [](const std::string&) {}, (m_base + "same/").toStdString()});
        m_dialog->show();
        check();
        QCOMPARE(webVer()->text(), QStringLiteral("Failed: no network access"));
        QCOMPARE(m_log.lines.size(), std::size_t{1});
        QVERIFY2(m_log.lines[0].starts_with(
                     "form2.chk_update : ERROR: NetworkError | no network access: "),
                 m_log.lines[0].c_str());
        // Reset here, while withoutModule and empty still exist, rather than in cleanup after they
        // have gone out of scope.
        m_dialog.reset();
    }
};

QTEST_MAIN(UpdateCheckTest)
#include "UpdateCheckTest.moc"
