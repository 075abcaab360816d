#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace dudi {
namespace {

constexpr const char* kLockName = "dudiraridav.lock";
constexpr const char* kSocketName = "dudiraridav.socket";
constexpr QByteArrayView kRequest = "come-forward\n";
constexpr QByteArrayView kReply = "ok\n";
// The running program may have taken the lock a moment ago and not be listening yet.
constexpr int kConnectForMs = 5000;
constexpr int kAnswerWithinMs = 3000;
constexpr int kRetryEveryMs = 100;

QString runtimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? runtimeFolder() : folder),
      m_lock(QDir(m_folder).filePath(QString::fromLatin1(kLockName))) {
    // Only a dead holder makes a lock stale, never its age: the bar runs for days.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::serveConnection);
}

SingleInstance::Claim SingleInstance::claim() {
    if (m_folder.isEmpty()) {
        m_problem = QStringLiteral("there is no runtime folder for the lock");
        return Claim::Unguarded;
    }
    if (m_lock.tryLock(0))
        return listen() ? Claim::First : Claim::Unguarded;
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_problem = QStringLiteral("the lock %1 cannot be written").arg(m_lock.fileName());
        return Claim::Unguarded;
    }
    return askRunningProgram() ? Claim::HandedOver : Claim::NoAnswer;
}

bool SingleInstance::listen() {
    const QString name = QDir(m_folder).filePath(QString::fromLatin1(kSocketName));
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket still there was left by a program that was killed.
    QLocalServer::removeServer(name);
    if (m_server.listen(name))
        return true;
    m_problem =
        QStringLiteral("later starts cannot reach this one: %1").arg(m_server.errorString());
    return false;
}

bool SingleInstance::askRunningProgram() {
    const QString name = QDir(m_folder).filePath(QString::fromLatin1(kSocketName));
    QLocalSocket socket;
    const QDeadlineTimer connectDeadline(kConnectForMs);
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(kRetryEveryMs))
            break;
        if (connectDeadline.hasExpired()) {
            m_problem = QStringLiteral("the running program does not answer at %1: %2")
                            .arg(name, socket.errorString());
            return false;
        }
        socket.abort();
        QThread::msleep(kRetryEveryMs);
    }
    socket.write(kRequest.data(), kRequest.size());
    socket.waitForBytesWritten(kAnswerWithinMs);
    const QDeadlineTimer answerDeadline(kAnswerWithinMs);
    while (!socket.canReadLine() && !answerDeadline.hasExpired())
        socket.waitForReadyRead(static_cast<int>(answerDeadline.remainingTime()));
    if (socket.readLine() == kReply.toByteArray())
        return true;
    m_problem = QStringLiteral("the running program did not take the request");
    return false;
}

std::optional<int> claimOrHandOver(SingleInstance& instance) {
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        return std::nullopt;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::NoAnswer:
        std::fprintf(stderr, "Dudiraridav is already running but does not answer: %s\n",
                     qPrintable(instance.problem()));
        return 1;
    case SingleInstance::Claim::Unguarded:
        std::fprintf(stderr, "Dudiraridav starts without the one-instance guard: %s\n",
                     qPrintable(instance.problem()));
        return std::nullopt;
    }
    return std::nullopt;
}

void SingleInstance::serveConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // Nothing a start sends is this long: whatever it is, it is not a request.
                if (socket->bytesAvailable() > kRequest.size())
                    socket->abort();
                return;
            }
            if (socket->readLine() == kRequest.toByteArray()) {
                socket->write(kReply.data(), kReply.size());
                // Out before anything the request sets off, the end of the program included.
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace dudi
