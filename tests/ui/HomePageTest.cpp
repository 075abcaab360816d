// A build with another home page (this test is built with its own DUDI_HOME_PAGE, as a
// packager's build would be) checks for updates there and links its manual there. It runs on
// a network of its own, where the home page's port on loopback is free.

#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <optional>

#include "core/UpdateCheck.h"
#include "platform/VersionFetch.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeServices.h"
#include "tests/support/RecordingLog.h"
#include "ui/optunit.h"

using namespace dudi;
using namespace dudi::fakes;

class HomePageTest : public QObject {
    Q_OBJECT

    QTcpServer m_server;
    QByteArray m_request;
    TClockSettings m_settings;
    RecordingLog m_log;
    RecordingPageOpener m_pages;
    VersionFetch m_versions;
    FakeAutostart m_autostart;

    // The dialog as the program builds it: its home page is left to the build.
    std::unique_ptr<TForm2> openDialog() {
        auto dialog = std::make_unique<TForm2>(
            OptionsServices{m_settings, m_log, [] {}, m_pages, m_versions, m_autostart,
                            [](ColourValue, QWidget*) { return std::optional<ColourValue>(); },
                            [](const std::string&) {}});
        dialog->show();
        return dialog;
    }

    // Answers the first request with a version and keeps what was asked.
    void answerOnce() {
        QTcpSocket* client = m_server.nextPendingConnection();
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            m_request += client->readAll();
            if (!m_request.contains("\r\n\r\n"))
                return;
            client->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.6.0");
            client->disconnectFromHost();
        });
    }

private slots:
    void initTestCase() {
        QCOMPARE(QString::fromUtf8(homePage().data(), homePage().size()),
                 QStringLiteral(DUDI_TEST_HOME_PAGE));
        QVERIFY(m_server.listen(QHostAddress::LocalHost, DUDI_TEST_HOME_PORT));
        connect(&m_server, &QTcpServer::newConnection, this, &HomePageTest::answerOnce);
    }

    void checkAsksTheBuildsHomePage() {
        auto dialog = openDialog();
        auto* button = dialog->findChild<QWidget*>(QStringLiteral("chk_updates"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("web_ver"))->text(),
                 QStringLiteral("Web: 1.6.0"));
        QVERIFY2(m_request.startsWith("GET /elsewhere/version.txt HTTP/1.1\r\nHost: 127.0.0.1:" +
                                      QByteArray::number(DUDI_TEST_HOME_PORT) + "\r\n"),
                 m_request.constData());
        // The armed link leads to the same home page.
        QTest::mouseClick(dialog->findChild<QLabel*>(QStringLiteral("web_ver")), Qt::LeftButton);
        QCOMPARE(m_pages.opened, std::vector<std::string>{DUDI_TEST_HOME_PAGE});
    }

    void manualLiesUnderTheBuildsHomePage() {
        auto dialog = openDialog();
        m_pages.opened.clear();
        QTest::mouseClick(dialog->findChild<QLabel*>(QStringLiteral("manuallbl")), Qt::LeftButton);
        QCOMPARE(m_pages.opened,
                 std::vector<std::string>{DUDI_TEST_HOME_PAGE "manual/dudiraridav-readme.html"});
    }
};

QTEST_MAIN(HomePageTest)
#include "HomePageTest.moc"
