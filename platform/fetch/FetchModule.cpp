// The web fetch module: one GET over HTTP/1.1 (TLS for https) with a deadline and a bound on
// everything the server sends, its header lines as well as its body.

#include "platform/fetch/FetchModule.h"

#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <string_view>

#include "platform/fetch/HttpReply.h"

namespace {

using dudi::HttpReplyLimits;
using dudi::HttpReplyReader;

// Enough for a home page that moved once or twice; a loop ends here.
constexpr int kMaxRedirects = 5;
// What Qt may hold of the connection at a time before it is read.
constexpr qint64 kReadBufferSize = qint64{64} * 1024;

/// A few words on each failure of the connection, for the version label.
struct SocketFailure {
    QAbstractSocket::SocketError error;
    const char* reason;
};
constexpr SocketFailure kSocketFailures[] = {
    {QAbstractSocket::HostNotFoundError, "host not found"},
    {QAbstractSocket::ConnectionRefusedError, "connection refused"},
    {QAbstractSocket::NetworkError, "no network"},
    {QAbstractSocket::SocketAccessError, "no network access"},
    {QAbstractSocket::RemoteHostClosedError, "connection closed"},
    {QAbstractSocket::SslHandshakeFailedError, "secure connection failed"},
    {QAbstractSocket::SslInternalError, "secure connection failed"},
    {QAbstractSocket::SslInvalidUserDataError, "secure connection failed"},
    {QAbstractSocket::ProxyConnectionRefusedError, "proxy failed"},
    {QAbstractSocket::ProxyConnectionClosedError, "proxy failed"},
    {QAbstractSocket::ProxyConnectionTimeoutError, "proxy failed"},
    {QAbstractSocket::ProxyNotFoundError, "proxy failed"},
    {QAbstractSocket::ProxyProtocolError, "proxy failed"},
    {QAbstractSocket::ProxyAuthenticationRequiredError, "proxy failed"},
};

const char* reasonFor(QAbstractSocket::SocketError error) {
    for (const SocketFailure& failure : kSocketFailures)
        if (failure.error == error)
            return failure.reason;
    return "network error";
}

QByteArray hostHeader(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

struct DudiFetch : QObject {
    DudiFetch(const QUrl& address, int timeoutMs, qint64 limit, DudiFetchDoneFn done, void* caller)
        : m_limits{.body = static_cast<std::size_t>(limit)}, m_done(done), m_caller(caller) {
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the check waits its full two seconds.
        deadline->setTimerType(Qt::PreciseTimer);
        // The deadline covers the whole fetch, redirects included, since connectTo reuses this
        // object; if an answer already went out, answer returns at once.
        connect(deadline, &QTimer::timeout, this, [this] { answer(DudiFetchTimeout); });
        deadline->start(timeoutMs);
        // Even a fetch that fails at once answers from the event loop.
        QTimer::singleShot(0, this, [this, address] { connectTo(address); });
    }

    // Runs on dudi_fetch_cancel and after the deleteLater in answer; disconnecting first means
    // abort can no longer reach this object's slots while it is being destroyed.
    ~DudiFetch() override {
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->abort();
        }
    }

    /// Drops the connection; called from its own signals too, so it goes later.
    void dropSocket() {
        if (!m_socket)
            return;
        m_socket->disconnect(this);
        m_socket->abort();
        // release hands the socket to deleteLater and leaves m_socket null, so a second dropSocket
        // or the destructor finds nothing to do.
        m_socket.release()->deleteLater();
    }

    void connectTo(const QUrl& address) {
        // Each hop starts fresh: a new reader means no byte of the previous reply reaches the
        // next, and a certificate problem of the previous host is forgotten.
        dropSocket();
        m_url = address;
        m_reader = std::make_unique<HttpReplyReader>(m_limits);
        m_certificateProblem.clear();
        const bool secure = address.scheme() == QLatin1String("https");
        if (!address.isValid() || address.host().isEmpty() ||
            (!secure && address.scheme() != QLatin1String("http"))) {
            fail("invalid address",
                 "the address " + address.toString() + " is not an http or https address");
            return;
        }
        if (secure) {
            auto* socket = new QSslSocket;
            m_socket.reset(socket);
            connect(socket, &QSslSocket::encrypted, this, &DudiFetch::sendRequest);
            // Only the first error's text is kept; the errors are not ignored, so the handshake
            // then fails and socketFailed reports this text as "certificate not trusted".
            connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
                if (!errors.isEmpty())
                    m_certificateProblem = errors.first().errorString();
            });
        } else {
            m_socket = std::make_unique<QTcpSocket>();
            connect(m_socket.get(), &QTcpSocket::connected, this, &DudiFetch::sendRequest);
        }
        // readSome reads in pieces of the same size, so one read can take what Qt buffered at
        // once.
        m_socket->setReadBufferSize(kReadBufferSize);
        connect(m_socket.get(), &QTcpSocket::readyRead, this, &DudiFetch::readSome);
        connect(m_socket.get(), &QTcpSocket::disconnected, this, &DudiFetch::closed);
        connect(m_socket.get(), &QTcpSocket::errorOccurred, this, &DudiFetch::socketFailed);
        const QString host = address.host();
        // Without a port in the address, 443 and 80 are used.
        if (secure)
            static_cast<QSslSocket*>(m_socket.get())
                ->connectToHostEncrypted(host, address.port(443));
        else
            m_socket->connectToHost(host, static_cast<quint16>(address.port(80)));
    }

    void sendRequest() {
        QByteArray target =
            m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
        if (target.isEmpty())
            target = "/";
        // Connection: close with identity encoding lets a reply without length or chunking end at
        // the close, which the reader's end() accepts as complete.
        m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + hostHeader(m_url) +
                        "\r\nUser-Agent: Dudiraridav\r\nAccept: */*\r\n"
                        "Accept-Encoding: identity\r\nConnection: close\r\n\r\n");
    }

    void readSome() {
        QTcpSocket* socket = m_socket.get();
        // Stops once answered, or when react followed a redirect that replaced m_socket, so bytes
        // of the old connection never reach the new reader.
        while (!m_answered && socket == m_socket.get() && socket->bytesAvailable() > 0) {
            const QByteArray bytes = socket->read(kReadBufferSize);
            if (bytes.isEmpty())
                break;
            react(m_reader->feed(std::string_view(bytes.constData(), bytes.size())));
        }
    }

    void closed() {
        // Drains what Qt still holds before telling the reader of the close; end then completes a
        // body that runs to the close and marks anything else Malformed, which react reports as
        // "bad reply".
        readSome();
        if (!m_answered)
            react(m_reader->end());
    }

    void socketFailed(QAbstractSocket::SocketError error) {
        if (m_answered)
            return;
        if (error == QAbstractSocket::RemoteHostClosedError) {
            // The end of a reply that runs to the close, or a server that hung up early.
            readSome();
            // Only a complete reply counts here; an unfinished one falls through to the network
            // error below rather than "bad reply".
            if (!m_answered && m_reader->end() == HttpReplyReader::State::Complete)
                react(HttpReplyReader::State::Complete);
        }
        if (m_answered)
            return;
        // The remembered certificate problem says more than Qt's generic handshake error.
        if (!m_certificateProblem.isEmpty()) {
            fail("certificate not trusted", m_url.host() + ": " + m_certificateProblem);
            return;
        }
        fail(reasonFor(error), m_url.host() + ": " + m_socket->errorString());
    }

    void react(HttpReplyReader::State state) {
        switch (state) {
        case HttpReplyReader::State::Reading:
            return;
        case HttpReplyReader::State::TooLarge:
            // As a reply without the file: whatever the server sends, it is not a version.
            answer(DudiFetchNotFound);
            return;
        case HttpReplyReader::State::Malformed:
            fail("bad reply", "the reply of " + m_url.host() + " is not HTTP");
            return;
        case HttpReplyReader::State::Complete:
            break;
        }
        // For example, a 301 with a Location follows it, a 200 with a body answers Text, and a 200
        // with an empty body, a 404 or a 3xx without Location all answer NotFound.
        const int status = m_reader->status();
        if (status >= 300 && status < 400 && !m_reader->location().empty()) {
            redirect(QString::fromStdString(m_reader->location()));
        } else if (status >= 200 && status < 300 && !m_reader->body().empty()) {
            m_text = QByteArray::fromStdString(m_reader->body());
            answer(DudiFetchText);
        } else {
            answer(DudiFetchNotFound);
        }
    }

    void redirect(const QString& location) {
        const QUrl next = m_url.resolved(QUrl(location));
        // Counted before the check, so the sixth redirect fails and at most five are followed.
        if (++m_redirects > kMaxRedirects) {
            fail("too many redirects",
                 "more than " + QString::number(kMaxRedirects) + " redirects from " + m_url.host());
            return;
        }
        // Never from a secure address to a plain one.
        if (m_url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")) {
            fail("insecure redirect", m_url.host() + " sent the check to " + next.toString());
            return;
        }
        connectTo(next);
    }

    void fail(const char* reason, const QString& detail) {
        m_text = detail.toUtf8();
        m_reason = reason;
        answer(DudiFetchFailed);
    }

    // The one exit: later signals, timeouts or redirects find m_answered set and do nothing. The
    // object is deleted only after the event loop resumes, so m_text stays valid during done. Text
    // and length are passed only for Text and Failed, the reason only for Failed.
    void answer(int status) {
        if (m_answered)
            return;
        m_answered = true;
        dropSocket();
        deleteLater();
        const bool withText = status == DudiFetchText || status == DudiFetchFailed;
        m_done(m_caller, status, withText ? m_text.constData() : "", withText ? m_text.size() : 0,
               status == DudiFetchFailed ? m_reason : "");
    }

    HttpReplyLimits m_limits;
    DudiFetchDoneFn m_done;
    void* m_caller;
    QUrl m_url;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<HttpReplyReader> m_reader;
    QString m_certificateProblem;
    int m_redirects = 0;
    QByteArray m_text;
    const char* m_reason = "";
    bool m_answered = false;
};

extern "C" {

Q_DECL_EXPORT DudiFetch* dudi_fetch_start(const char* address, int timeoutMs, long long limit,
                                          DudiFetchDoneFn done, void* caller) {
    // The address is parsed in strict mode; one that fails to parse is reported by connectTo as
    // "invalid address".
    return new DudiFetch(QUrl(QString::fromUtf8(address), QUrl::StrictMode), timeoutMs, limit, done,
                         caller);
}

Q_DECL_EXPORT void dudi_fetch_cancel(DudiFetch* fetch) {
    // Deleting here skips answer, so done never runs; after done has run, the object is already on
    // its way out and must not be passed here.
    delete fetch;
}

} // extern "C"
