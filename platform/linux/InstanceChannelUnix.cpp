/*
 * Lets later starts of the program reach the running one through a Unix stream socket at one path.
 * listen binds the socket, limits it to its owner and watches it; each arriving connection becomes
 * a Connection. A Connection reads one newline-ended request, answers kReply when it parses and
 * then calls the handler. ask connects until its connect deadline, sends each request
 * askToComeForward passes it and sorts the answer into Taken, HungUp or Silent. Parts holds the
 * state both sides share: the path, the last problem text, the listening descriptor, its notifier
 * and the handler.
 */
#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace dudi {
namespace {

// Only an answer equal to this counts as Taken. exchange therefore stops reading one byte past its
// length.
constexpr std::string_view kReply = kComeForwardReply;
constexpr auto kRetryEvery = std::chrono::milliseconds(100);

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// The socket's address, or false when the path does not fit in one.
bool addressOf(const QString& path, sockaddr_un* address) {
    const QByteArray name = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    // The name must leave room for that NUL. With Linux's 108-byte sun_path, a 107-byte name fits
    // and a 108-byte one is refused.
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

/// One later start connected to the running program: its request is read as it arrives.
class Connection final : public QObject {
public:
    // m_onRequest refers to the handler held by the owner, the Parts that accepted the connection.
    Connection(int fd, InstanceChannel::RequestHandler& onRequest, QObject* owner)
        : QObject(owner), m_fd(fd), m_notifier(fd, QSocketNotifier::Read), m_onRequest(onRequest) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Connection::readSome);
    }
    ~Connection() override { ::close(m_fd); }

private:
    void readSome() {
        char bytes[256];
        // The read does not block, so EAGAIN or EINTR only means a wake-up with nothing to read;
        // the next activation tries again.
        const ssize_t got = ::recv(m_fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // When got is 0 (the peer closed) or an error occurs, the code falls through and the
        // connection ends with whatever it has.
        if (got > 0)
            m_received.append(bytes, got);
        // Nothing a start sends is longer: whatever it is, it is not a request.
        const bool whole = m_received.contains('\n') ||
                           static_cast<std::size_t>(m_received.size()) > kLongestComeForwardRequest;
        if (got > 0 && !whole)
            return;
        // The notifier is disabled so that no further activation reaches an object already due for
        // deletion.
        m_notifier.setEnabled(false);
        deleteLater();
        const std::optional<LaunchTokens> tokens = readComeForwardRequest(
            std::string_view(m_received.constData(), static_cast<std::size_t>(m_received.size())));
        // An unparsable request gets no reply; closing the socket then makes the asker see a
        // hang-up.
        if (!tokens)
            return;
        // Out before anything the request sets off, the end of the program included.
        ::send(m_fd, kReply.data(), kReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (m_onRequest)
            m_onRequest(*tokens);
    }

    int m_fd;
    QSocketNotifier m_notifier;
    InstanceChannel::RequestHandler& m_onRequest;
    QByteArray m_received;
};

/// Waits for fd to become readable; false when the time ran out.
bool readable(int fd, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd wanted{fd, POLLIN, 0};
        // Each retry after EINTR waits only the time that is left. An expired deadline makes poll
        // return at once.
        const int ready = ::poll(&wanted, 1, static_cast<int>(deadline.remainingTime()));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

/// A socket connected to the listening program, tried until the deadline; -1 with the problem
/// when none could be made.
int connectedTo(const sockaddr_un& address, const QDeadlineTimer& deadline, QString* problem) {
    for (;;) {
        // A fresh socket is made for each attempt. With connectForMs of 1000, the 100 ms pause
        // allows about ten attempts.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        // errno is saved before close can change it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        // The deadline is checked only after an attempt, so even a zero deadline tries to connect
        // once.
        if (deadline.hasExpired()) {
            *problem = QStringLiteral("the running program does not answer at %1: %2")
                           .arg(QFile::decodeName(address.sun_path), systemError(error));
            return -1;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

using Answer = ComeForwardAnswer;

/// Sends the request on the connected socket fd, waits for the answer and closes fd.
Answer exchange(int fd, std::string_view request, int answerWithinMs) {
    QByteArray answer;
    bool hungUp = false;
    // The request counts as sent only when one send takes all of it.
    const bool sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(request.size());
    const QDeadlineTimer answerDeadline(answerWithinMs);
    // Reading stops at a newline, once the answer is longer than kReply and can no longer match,
    // or when the answer deadline passes.
    while (sent && !answer.contains('\n') &&
           static_cast<std::size_t>(answer.size()) <= kReply.size() &&
           readable(fd, answerDeadline)) {
        char bytes[16];
        const ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
        // A 0 (peer closed) and an error are both treated as a hang-up.
        if (got <= 0) {
            hungUp = true;
            break;
        }
        answer.append(bytes, got);
    }
    ::close(fd);
    if (answer == QByteArrayView(kReply))
        return Answer::Taken;
    // A wrong answer without a hang-up counts as Silent, the same as no answer in time.
    return hungUp || !sent ? Answer::HungUp : Answer::Silent;
}

} // namespace

// Parts is the QObject parent of every Connection. Its destructor drops the notifier before
// closing the descriptor it watches.
struct InstanceChannel::Parts : QObject {
    QString path;
    QString problem;
    int listening = -1;
    std::unique_ptr<QSocketNotifier> arrivals;
    InstanceChannel::RequestHandler onRequest;

    ~Parts() override {
        arrivals.reset();
        if (listening >= 0)
            ::close(listening);
    }

    // One activation accepts every pending connection. The listener is non-blocking, so accept4
    // fails once the queue is empty.
    void accept() {
        for (;;) {
            const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            new Connection(fd, onRequest, this); // goes when it has read its request
        }
    }
};

InstanceChannel::InstanceChannel(QString path) : m_parts(std::make_unique<Parts>()) {
    m_parts->path = std::move(path);
}

InstanceChannel::~InstanceChannel() = default;

const QString& InstanceChannel::problem() const {
    return m_parts->problem;
}

bool InstanceChannel::listen(RequestHandler onRequest) {
    Parts& parts = *m_parts;
    sockaddr_un address;
    if (!addressOf(parts.path, &address)) {
        parts.problem = QStringLiteral("the socket path %1 is too long").arg(parts.path);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::unlink(address.sun_path);
    // The owner-only mode keeps other users from connecting. Up to 8 pending connections may
    // queue.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        // errno is read as the arguments are built, before close can change it.
        parts.problem = QStringLiteral("later starts cannot reach this one: %1: %2")
                            .arg(parts.path, systemError(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    parts.listening = fd;
    parts.onRequest = std::move(onRequest);
    parts.arrivals = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(parts.arrivals.get(), &QSocketNotifier::activated, &parts, &Parts::accept);
    return true;
}

bool InstanceChannel::ask(const LaunchTokens& tokens, int connectForMs, int answerWithinMs) {
    Parts& parts = *m_parts;
    sockaddr_un address;
    if (!addressOf(parts.path, &address)) {
        parts.problem = QStringLiteral("the socket path %1 is too long").arg(parts.path);
        return false;
    }
    // One connect deadline is shared by every send. Each exchange starts its own answer deadline.
    const QDeadlineTimer connectDeadline(connectForMs);
    const auto send = [&](const std::string& request) {
        const int fd = connectedTo(address, connectDeadline, &parts.problem);
        // An empty optional means no connection could be made; connectedTo has already set the
        // problem.
        return fd < 0 ? std::optional<Answer>() : exchange(fd, request, answerWithinMs);
    };
    return askToComeForward(send, tokens, &parts.problem);
}

} // namespace dudi
