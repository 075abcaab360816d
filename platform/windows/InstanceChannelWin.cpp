#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace dudi {
namespace {

constexpr QByteArrayView kRequest = kComeForwardRequest;
constexpr QByteArrayView kReply = kComeForwardReply;
constexpr int kRetryEveryMs = 100;

} // namespace

struct InstanceChannel::Parts : QObject {
    QString path;
    QString problem;
    QLocalServer server;
    std::function<void()> onRequest;

    void serveConnection() {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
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
                    if (onRequest)
                        onRequest();
                }
                socket->disconnectFromServer();
            });
        }
    }
};

InstanceChannel::InstanceChannel(QString path) : m_parts(std::make_unique<Parts>()) {
    m_parts->path = std::move(path);
    QObject::connect(&m_parts->server, &QLocalServer::newConnection, m_parts.get(),
                     &Parts::serveConnection);
}

InstanceChannel::~InstanceChannel() = default;

const QString& InstanceChannel::problem() const {
    return m_parts->problem;
}

bool InstanceChannel::listen(std::function<void()> onRequest) {
    Parts& parts = *m_parts;
    parts.onRequest = std::move(onRequest);
    parts.server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(parts.path);
    if (parts.server.listen(parts.path))
        return true;
    parts.problem =
        QStringLiteral("later starts cannot reach this one: %1").arg(parts.server.errorString());
    return false;
}

bool InstanceChannel::ask(int connectForMs, int answerWithinMs) {
    Parts& parts = *m_parts;
    QLocalSocket socket;
    const QDeadlineTimer connectDeadline(connectForMs);
    for (;;) {
        socket.connectToServer(parts.path);
        if (socket.waitForConnected(kRetryEveryMs))
            break;
        if (connectDeadline.hasExpired()) {
            parts.problem = QStringLiteral("the running program does not answer at %1: %2")
                                .arg(parts.path, socket.errorString());
            return false;
        }
        socket.abort();
        QThread::msleep(kRetryEveryMs);
    }
    socket.write(kRequest.data(), kRequest.size());
    socket.waitForBytesWritten(answerWithinMs);
    const QDeadlineTimer answerDeadline(answerWithinMs);
    while (!socket.canReadLine() && !answerDeadline.hasExpired())
        socket.waitForReadyRead(static_cast<int>(answerDeadline.remainingTime()));
    if (socket.readLine() == kReply.toByteArray())
        return true;
    parts.problem = QStringLiteral("the running program did not take the request");
    return false;
}

} // namespace dudi
