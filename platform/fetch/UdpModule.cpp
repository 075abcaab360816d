// The UDP socket of Clock Sync, in the network module: resolve the server, bind, send, hand
// every datagram that arrives to the caller.

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "platform/fetch/FetchModule.h"

namespace {

// IPv4 first: most pool servers answer there, and the socket is bound to the same family.
QHostAddress preferredAddress(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    // Falls back to the first address of any family, or a null address when the list is empty,
    // which resolved treats as failure.
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

// The same textual form for an address whichever way the socket reports it.
QByteArray addressText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4) : address).toString().toUtf8();
}

} // namespace

// One socket per open: lookup, then bind, then ready; the caller sends through send and receives
// datagrams until close, which deletes the object once the event loop is back.
struct DudiUdp : QObject {
    DudiUdp(const QString& host, int port, DudiUdpReadyFn ready, DudiUdpDatagramFn datagram,
            DudiUdpFailedFn failed, void* caller)
        : m_host(host), m_port(static_cast<quint16>(port)), m_ready(ready), m_datagram(datagram),
          m_failed(failed), m_caller(caller) {
        // The id lets the destructor abort a lookup still running, so resolved never runs on a
        // deleted object.
        m_lookupId = QHostInfo::lookupHost(host, this, &DudiUdp::resolved);
    }

    ~DudiUdp() override {
        if (m_lookupId != -1)
            QHostInfo::abortHostLookup(m_lookupId);
    }

    void resolved(const QHostInfo& info) {
        m_lookupId = -1;
        m_address = preferredAddress(info.addresses());
        // A lookup error and an empty address list both end in the failed callback and nothing
        // follows.
        if (info.error() != QHostInfo::NoError || m_address.isNull()) {
            fail(QStringLiteral("%1: %2").arg(m_host, info.errorString()));
            return;
        }
        const bool v4 = m_address.protocol() == QAbstractSocket::IPv4Protocol;
        // Port 0 lets the system choose the local port; the family follows the server's address so
        // writeDatagram can reach it.
        if (!m_socket.bind(v4 ? QHostAddress::AnyIPv4 : QHostAddress::AnyIPv6, 0)) {
            fail(m_socket.errorString());
            return;
        }
        // Connected only after a successful bind, so no datagram arrives before ready.
        connect(&m_socket, &QUdpSocket::readyRead, this, &DudiUdp::readDatagrams);
        m_ready(m_caller, addressText(m_address).constData());
    }

    const char* send(const unsigned char* data, long long length) {
        const qint64 sent =
            m_socket.writeDatagram(reinterpret_cast<const char*>(data), length, m_address, m_port);
        if (sent == length)
            return nullptr;
        m_error = m_socket.errorString().toUtf8();
        return m_error.constData();
    }

    void readDatagrams() {
        // m_closed ends the loop when the caller closed the socket from inside the callback.
        while (!m_closed && m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket.receiveDatagram();
            const QByteArray& data = datagram.data();
            m_datagram(m_caller, reinterpret_cast<const unsigned char*>(data.constData()),
                       data.size(), addressText(datagram.senderAddress()).constData(),
                       datagram.senderPort());
        }
    }

    void fail(const QString& reason) {
        m_error = reason.toUtf8();
        m_failed(m_caller, m_error.constData());
    }

    void close() {
        // May come from inside readDatagrams: the object goes when the event loop is back.
        m_closed = true;
        m_socket.disconnect(this);
        m_socket.close();
        deleteLater();
    }

    QString m_host;
    quint16 m_port;
    DudiUdpReadyFn m_ready;
    DudiUdpDatagramFn m_datagram;
    DudiUdpFailedFn m_failed;
    void* m_caller;
    int m_lookupId = -1;
    QHostAddress m_address;
    QUdpSocket m_socket;
    QByteArray m_error;
    bool m_closed = false;
};

extern "C" {

Q_DECL_EXPORT DudiUdp* dudi_udp_open(const char* host, int port, DudiUdpReadyFn ready,
                                     DudiUdpDatagramFn datagram, DudiUdpFailedFn failed,
                                     void* caller) {
    return new DudiUdp(QString::fromUtf8(host), port, ready, datagram, failed, caller);
}

Q_DECL_EXPORT const char* dudi_udp_send(DudiUdp* udp, const unsigned char* data, long long length) {
    return udp->send(data, length);
}

Q_DECL_EXPORT void dudi_udp_close(DudiUdp* udp) {
    udp->close();
}

} // extern "C"
