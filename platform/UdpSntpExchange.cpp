#include "platform/UdpSntpExchange.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <span>

#include "ports/Clock.h"

namespace dudi {
namespace {

// IPv4 first: most pool servers answer there, and the socket is bound to the same family.
QHostAddress preferredAddress(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

// The same textual form for an address whichever way the socket reports it.
std::string addressText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4) : address).toString().toStdString();
}

} // namespace

UdpSntpExchange::UdpSntpExchange(const Clock& clock, QString host, quint16 port,
                                 int receiveTimeoutMs, QObject* parent)
    : QObject(parent), m_clock(clock), m_host(std::move(host)), m_port(port) {
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait 5 % early
    m_timeout.setInterval(receiveTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish({}); });
}

UdpSntpExchange::~UdpSntpExchange() {
    stop();
}

void UdpSntpExchange::run(Done done) {
    stop();
    m_done = std::move(done);
    m_lookupId = QHostInfo::lookupHost(m_host, this, &UdpSntpExchange::resolved);
}

void UdpSntpExchange::cancel() {
    stop();
    m_done = nullptr;
}

void UdpSntpExchange::resolved(const QHostInfo& info) {
    m_lookupId = -1;
    const QHostAddress address = preferredAddress(info.addresses());
    if (info.error() != QHostInfo::NoError || address.isNull()) {
        fail(QStringLiteral("%1: %2").arg(m_host, info.errorString()).toStdString());
        return;
    }
    try {
        send(address);
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

void UdpSntpExchange::send(const QHostAddress& address) {
    m_socket = std::make_unique<QUdpSocket>();
    const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    if (!m_socket->bind(v4 ? QHostAddress::AnyIPv4 : QHostAddress::AnyIPv6, 0)) {
        fail(m_socket->errorString().toStdString());
        return;
    }
    connect(m_socket.get(), &QUdpSocket::readyRead, this, &UdpSntpExchange::readDatagrams);

    m_server = {addressText(address), m_port};
    m_biasMinutes = m_clock.zoneBiasMinutes();
    m_transmit = ntpFromUtcMs(utcMs(m_clock.nowLocal(), m_biasMinutes));
    const SntpPacket request = sntpRequest(m_transmit);
    const qint64 sent = m_socket->writeDatagram(reinterpret_cast<const char*>(request.data()),
                                                request.size(), address, m_port);
    if (sent != static_cast<qint64>(request.size())) {
        fail(m_socket->errorString().toStdString());
        return;
    }
    m_timeout.start();
}

void UdpSntpExchange::readDatagrams() {
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const LocalMs arrival = m_clock.nowLocal();
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        const QByteArray& data = datagram.data();
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                              static_cast<std::size_t>(data.size()));
        const UdpEndpoint from{addressText(datagram.senderAddress()),
                               static_cast<std::uint16_t>(datagram.senderPort())};
        switch (judgeDatagram(bytes, from, m_server, m_transmit)) {
        case DatagramVerdict::Answer: {
            SntpPacket reply;
            std::copy(bytes.begin(), bytes.end(), reply.begin());
            ExchangeResult result;
            result.kind = ExchangeResult::Kind::Reply;
            result.measurement = measureReply(reply, arrival, m_biasMinutes);
            finish(result);
            return;
        }
        case DatagramVerdict::Oversized:
            fail("the reply is longer than " + std::to_string(kSntpPacketSize) + " bytes");
            return;
        case DatagramVerdict::Ignored:
            break;
        }
    }
}

void UdpSntpExchange::fail(const std::string& error) {
    ExchangeResult result;
    result.kind = ExchangeResult::Kind::Failed;
    result.error = error;
    finish(result);
}

void UdpSntpExchange::finish(const ExchangeResult& result) {
    stop();
    if (Done done = std::exchange(m_done, nullptr))
        done(result);
}

void UdpSntpExchange::stop() {
    m_timeout.stop();
    if (m_lookupId != -1) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        // A socket may be stopped from inside its own readyRead.
        m_socket.release()->deleteLater();
    }
}

} // namespace dudi
