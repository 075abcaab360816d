#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/SingleInstance.h"
#include "tests/support/WaitScale.h"

using dudi::LaunchTokens;
using dudi::SingleInstance;
using Claim = dudi::SingleInstance::Claim;

namespace {

// A program holding the lock, in a process of its own as a running bar would be.
class Holder {
public:
    Holder(const QString& folder, const char* mode) {
        m_process.start(QStringLiteral(DUDI_INSTANCE_HOLDER), {folder, QString::fromLatin1(mode)});
    }
    ~Holder() {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    /// The holder's next line; meanwhile this process keeps answering later starts itself.
    QString nextLine() {
        const QDeadlineTimer deadline(dudi::test::scaledMs(5000));
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired())
                return QStringLiteral("(no line in time)");
            QCoreApplication::processEvents();
            m_process.waitForReadyRead(20);
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

// A running bar of an earlier version on the socket at path: it reads one read's worth of a
// line, answers only the bare request and hangs up on anything else, for two connections.
class EarlierVersion {
public:
    explicit EarlierVersion(const QString& path) {
        const sockaddr_un address = addressOf(path);
        ::unlink(address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 4) != 0)
            ADD_FAILURE() << "cannot listen at " << address.sun_path;
        m_thread = std::thread([this] {
            for (int i = 0; i < 2; ++i) {
                const int client = ::accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    return;
                char bytes[64];
                const ssize_t got = ::recv(client, bytes, sizeof bytes, 0);
                const std::string line(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
                heard.push_back(line);
                if (line == "come-forward\n")
                    ::send(client, "ok\n", 3, MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~EarlierVersion() {
        ::shutdown(m_fd, SHUT_RDWR);
        join();
        ::close(m_fd);
    }
    void join() {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<std::string> heard;

private:
    int m_fd = -1;
    std::thread m_thread;
};

// What the program listening at path answers the bytes sent, while this process serves it.
std::string answerTo(const QString& path, const std::string& sent) {
    const sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "(no connection)";
    }
    std::size_t off = 0;
    std::string answer;
    const QDeadlineTimer deadline(dudi::test::scaledMs(2000));
    bool open = true;
    while (open && !deadline.hasExpired() && answer.find('\n') == std::string::npos) {
        if (off < sent.size()) {
            const ssize_t put = ::send(fd, sent.data() + off, sent.size() - off, MSG_NOSIGNAL);
            if (put > 0)
                off += static_cast<std::size_t>(put);
        }
        QCoreApplication::processEvents();
        char bytes[16];
        const ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
        if (got > 0)
            answer.append(bytes, static_cast<std::size_t>(got));
        open = got != 0 && !(got < 0 && errno != EAGAIN);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    return answer;
}

class SingleInstanceTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }
};

TEST_F(SingleInstanceTest, FirstStartTakesTheLockAndListens) {
    SingleInstance instance(folder());
    EXPECT_EQ(instance.claim(), Claim::First) << instance.problem().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("dudiraridav.lock"))));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("dudiraridav.socket"))));
}

TEST_F(SingleInstanceTest, SecondStartHandsOverAndTheRunningOneIsAsked) {
    Holder running(folder(), "serve");
    ASSERT_EQ(running.nextLine(), QStringLiteral("first"));

    SingleInstance second(folder());
    EXPECT_EQ(second.claim(), Claim::HandedOver) << second.problem().toStdString();
    EXPECT_EQ(running.nextLine(), QStringLiteral("come-forward - -"));
    running.process().waitForFinished(5000); // false when it has ended already
    ASSERT_EQ(running.process().state(), QProcess::NotRunning);
    EXPECT_EQ(running.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.process().exitCode(), 0);
}

// The tokens the desktop launched the second start with reach the running program whole.
TEST_F(SingleInstanceTest, LaunchTokensAreHandedOver) {
    struct Case {
        const char* what;
        LaunchTokens launch;
        const char* heard;
    } cases[] = {
        {"Wayland", {"wl-token_0f3a", ""}, "come-forward wl-token_0f3a -"},
        {"X11",
         {"", "openbox/dudiraridav/7-0-host_TIME1234"},
         "come-forward - openbox/dudiraridav/7-0-host_TIME1234"},
        {"both, with bytes a line must not carry raw",
         {"a=b%c", "x y/z"},
         "come-forward a=b%c x y/z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Holder running(folder(), "serve");
        ASSERT_EQ(running.nextLine(), QStringLiteral("first"));
        SingleInstance second(folder());
        EXPECT_EQ(second.claim(c.launch), Claim::HandedOver) << second.problem().toStdString();
        EXPECT_EQ(running.nextLine().toStdString(), c.heard);
    }
}

// A bar of an earlier version, still running after an update, knows only the bare request and
// hangs up on any other line: the later start asks it again without its tokens.
TEST_F(SingleInstanceTest, EarlierVersionIsAskedWithoutTokens) {
    SingleInstance lockHolder(folder());
    ASSERT_EQ(lockHolder.claim(), Claim::First);
    EarlierVersion earlier(QDir(folder()).filePath(QStringLiteral("dudiraridav.socket")));

    SingleInstance second(folder());
    EXPECT_EQ(second.claim({"wl-token", "id_TIME5"}), Claim::HandedOver)
        << second.problem().toStdString();
    earlier.join();
    ASSERT_EQ(earlier.heard.size(), std::size_t{2});
    // It read no more than it ever took in one go.
    EXPECT_EQ(
        earlier.heard[0],
        std::string("come-forward xdg-activation-token=wl-token desktop-startup-id=id_TIME5\n")
            .substr(0, 64));
    EXPECT_EQ(earlier.heard[1], "come-forward\n");
}

// Lines that are no request get no answer and set nothing off; the next request is served.
TEST_F(SingleInstanceTest, LinesThatAreNoRequestAreNotAnswered) {
    SingleInstance running(folder());
    ASSERT_EQ(running.claim(), Claim::First);
    std::vector<LaunchTokens> asked;
    QObject::connect(&running, &SingleInstance::activationRequested,
                     [&asked](const LaunchTokens& launch) { asked.push_back(launch); });
    const QString socket = QDir(folder()).filePath(QStringLiteral("dudiraridav.socket"));
    const std::string lines[] = {
        "go-away\n",
        "come-forward xdg-activation-token=%0A\n",
        "come-forward xdg-activation-token=" + std::string(4000, 'a') + "\n",
        "come-forward",
        std::string(3000, '\0'),
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        EXPECT_EQ(answerTo(socket, line), "");
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(answerTo(socket, "come-forward xdg-activation-token=t%20k later=1\n"), "ok\n");
    ASSERT_EQ(asked.size(), std::size_t{1});
    EXPECT_EQ(asked[0], (LaunchTokens{"t k", ""}));
}

TEST_F(SingleInstanceTest, LockOfAKilledProgramIsTakenOver) {
    {
        Holder killed(folder(), "serve");
        ASSERT_EQ(killed.nextLine(), QStringLiteral("first"));
        // ~Holder kills it outright: the lock file and the socket stay behind.
    }
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("dudiraridav.lock"))));

    SingleInstance next(folder());
    EXPECT_EQ(next.claim(), Claim::First) << next.problem().toStdString();
    // And it listens on the socket the killed one left: a later start reaches it.
    bool asked = false;
    QObject::connect(&next, &SingleInstance::activationRequested,
                     [&asked](const LaunchTokens&) { asked = true; });
    Holder later(folder(), "serve");
    EXPECT_EQ(later.nextLine(), QStringLiteral("handed-over"));
    EXPECT_TRUE(asked);
}

TEST_F(SingleInstanceTest, RunningProgramThatNeverAnswersIsReportedNotJoined) {
    Holder stuck(folder(), "hold");
    ASSERT_EQ(stuck.nextLine(), QStringLiteral("first"));

    SingleInstance second(folder());
    EXPECT_EQ(second.claim(), Claim::NoAnswer);
    EXPECT_FALSE(second.problem().isEmpty());
}

TEST_F(SingleInstanceTest, FolderThatCannotHoldALockLeavesTheProgramUnguarded) {
    const QString file = QDir(folder()).filePath(QStringLiteral("plain-file"));
    QFile(file).open(QIODevice::WriteOnly);
    SingleInstance instance(QDir(file).filePath(QStringLiteral("below")));
    EXPECT_EQ(instance.claim(), Claim::Unguarded);
    EXPECT_FALSE(instance.problem().isEmpty());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
