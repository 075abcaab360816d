#pragma once
// The SNTP exchange over UDP: resolve the server, send the request, wait for its answer
// without blocking the event loop.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "ports/SntpExchange.h"

class QHostInfo;
class QUdpSocket;

namespace dudi {

class Clock;

/// The public server pool asked by the program, its port and the time allowed for a reply.
inline constexpr const char* kSntpHost = "pool.ntp.org";
inline constexpr quint16 kSntpPort = 123;
inline constexpr int kSntpReceiveTimeoutMs = 5000;

class UdpSntpExchange final : public QObject, public SntpExchange {
public:
    /// The clock gives the request's transmit time, the reply's arrival and the zone bias.
    UdpSntpExchange(const Clock& clock, QString host, quint16 port, int receiveTimeoutMs,
                    QObject* parent = nullptr);
    ~UdpSntpExchange() override;

    void run(Done done) override;
    void cancel() override;

private:
    void resolved(const QHostInfo& info);
    void send(const QHostAddress& address);
    void readDatagrams();
    void finish(const ExchangeResult& result);
    void fail(const std::string& error);
    void stop();

    const Clock& m_clock;
    QString m_host;
    quint16 m_port;
    QTimer m_timeout;
    Done m_done;
    int m_lookupId = -1;
    std::unique_ptr<QUdpSocket> m_socket;
    UdpEndpoint m_server;
    NtpTimestamp m_transmit;
    int m_biasMinutes = 0;
};

} // namespace dudi
