#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"
#include "tests/support/WaitScale.h"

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
    EXPECT_EQ(running.nextLine(), QStringLiteral("come-forward"));
    running.process().waitForFinished(5000); // false when it has ended already
    ASSERT_EQ(running.process().state(), QProcess::NotRunning);
    EXPECT_EQ(running.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.process().exitCode(), 0);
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
    QObject::connect(&next, &SingleInstance::activationRequested, [&asked] { asked = true; });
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
