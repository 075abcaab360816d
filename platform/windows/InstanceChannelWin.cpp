/*
 * Lets a later start of the program reach the running one over a local socket at a fixed path. The
 * running instance calls listen, which stores the handler; each connection is read one line at a
 * time, and a line that parses as a come-forward request is answered with the fixed reply before
 * the handler runs. A later start calls ask, which connects with retries, sends the request, and
 * reports whether the reply came, nothing came, or the peer hung up. Both sides write what went
 * wrong into the shared problem text.
 */
#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <optional>
#include <string>
#include <string_view>

namespace dudi {
namespace {

constexpr QByteArrayView kReply = kComeForwardReply;
constexpr int kRetryEveryMs = 100;

using Answer = ComeForwardAnswer;

} // namespace

struct InstanceChannel::Parts : QObject {
    QString path;
    QString problem;
    QLocalServer server;
    InstanceChannel::RequestHandler onRequest;

    // Takes every waiting connection, since one newConnection signal can stand for several; each
    // socket deletes itself once it disconnects.
    void serveConnection() {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A partial line waits; readyRead fires again as more bytes arrive.
                if (!socket->canReadLine()) {
                    // Nothing a start sends is this long: whatever it is, it is not a request.
                    if (static_cast<std::size_t>(socket->bytesAvailable()) >
                        kLongestComeForwardRequest)
                        socket->abort();
                    return;
                }
                const QByteArray line = socket->readLine();
                if (const auto tokens = readComeForwardRequest(std::string_view(
                        line.constData(), static_cast<std::size_t>(line.size())))) {
                    socket->write(kReply.data(), kReply.size());
                    // Out before anything the request sets off, the end of the program included.
                    socket->flush();
                    if (onRequest)
                        onRequest(*tokens);
                }
                // Every complete line ends the connection, request or not; a line that does not
                // parse gets no reply, so the asker sees a hang-up.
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

bool InstanceChannel::listen(RequestHandler onRequest) {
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

bool InstanceChannel::ask(const LaunchTokens& tokens, int connectForMs, int answerWithinMs) {
    Parts& parts = *m_parts;
    const QDeadlineTimer connectDeadline(connectForMs);
    const auto send = [&](const std::string& request) -> std::optional<Answer> {
        QLocalSocket socket;
        // The deadline is checked only after a failed try, so even a connectForMs of 0 makes one
        // attempt; each round costs up to 100 ms of waiting plus a 100 ms pause.
        for (;;) {
            socket.connectToServer(parts.path);
            if (socket.waitForConnected(kRetryEveryMs))
                break;
            if (connectDeadline.hasExpired()) {
                parts.problem = QStringLiteral("the running program does not answer at %1: %2")
                                    .arg(parts.path, socket.errorString());
                return std::nullopt;
            }
            socket.abort();
            QThread::msleep(kRetryEveryMs);
        }
        socket.write(request.data(), static_cast<qint64>(request.size()));
        socket.waitForBytesWritten(answerWithinMs);
        const QDeadlineTimer answerDeadline(answerWithinMs);
        while (!socket.canReadLine() && !answerDeadline.hasExpired() &&
               socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(static_cast<int>(answerDeadline.remainingTime()));
        // Only the exact reply line counts as taken; without it, an open socket means the wait ran
        // out (Silent) and a closed one means the peer dropped it (HungUp).
        if (socket.readLine() == kReply.toByteArray())
            return Answer::Taken;
        return socket.state() == QLocalSocket::ConnectedState ? Answer::Silent : Answer::HungUp;
    };
    return askToComeForward(send, tokens, &parts.problem);
}

} // namespace dudi
