/*
 * Checks how DesktopPageOpener reports pages that no browser took. SetUp puts a private folder
 * alone on PATH and clears the browser variables, so the only launcher the opener can find is the
 * script a test writes there; TearDown restores the real PATH. The script appends its argument to
 * a file named opened and exits with a chosen status. Failures reach the test through the handler
 * set in SetUp.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DesktopPageOpener.h"

namespace dudi {
namespace {

// The desktop's launcher stood in for by a script on a PATH of its own.
class PageOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bin.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit());
        for (const char* name : {"BROWSER", "DEFAULT_BROWSER"})
            qunsetenv(name);
        m_opener.setFailureHandler([this](const std::string& address, const std::string& why) {
            m_failures.push_back(address + ": " + why);
        });
    }
    void TearDown() override { qputenv("PATH", m_path); }

    // Writes a shell script named xdg-open that records its first argument and exits with status.
    // It is made executable by its owner so the PATH search finds a program it can run.
    void launcherEndingWith(int status) {
        QFile script(m_bin.path() + "/xdg-open");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\necho \"$1\" >> ") +
                     QFile::encodeName(m_bin.path() + "/opened") + "\nexit " +
                     QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }

    // Runs the event loop until the launcher has run and half a second more, for its end to
    // be heard (ten seconds at most).
    void waitForLauncher() {
        QElapsedTimer clock;
        clock.start();
        // The first loop waits for the file the script writes. The second gives the opener up to
        // half a second to see the process end and report, and stops early once a failure is
        // recorded.
        while (clock.elapsed() < 10000 && !QFile::exists(m_bin.path() + "/opened"))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 500 && m_failures.empty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    QTemporaryDir m_bin;
    QByteArray m_path;
    DesktopPageOpener m_opener;
    std::vector<std::string> m_failures;
};

// Exit status 0 gives no failure, and the launcher received the address exactly once.
TEST_F(PageOpenerTest, PageTakenByABrowserIsNoFailure) {
    launcherEndingWith(0);
    m_opener.open("https://example.org/news");
    waitForLauncher();
    EXPECT_TRUE(m_failures.empty());
    QFile opened(m_bin.path() + "/opened");
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), "https://example.org/news\n");
}

TEST_F(PageOpenerTest, LauncherWithoutABrowserIsReported) {
    launcherEndingWith(3); // xdg-open: a required tool could not be found
    m_opener.open("https://example.org/news");
    waitForLauncher();
    EXPECT_EQ(m_failures,
              std::vector<std::string>{"https://example.org/news: no web browser took it"});
}

// No script is written, so PATH holds no launcher. The failure is reported at once, without
// running the event loop.
TEST_F(PageOpenerTest, NoLauncherAndNoBrowserIsReported) {
    m_opener.open("https://example.org/ally");
    EXPECT_EQ(m_failures,
              std::vector<std::string>{"https://example.org/ally: no web browser took it"});
}

} // namespace
} // namespace dudi

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
