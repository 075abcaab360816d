#pragma once
// The SNTP exchange over UDP: resolve the server, send the request, wait for its answer
// without blocking the event loop. The socket lives in the network module, loaded at the
// first exchange, so that a bar that never synchronises maps no network stack.

#include <QLibrary>
#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/fetch/FetchModule.h"
#include "ports/SntpExchange.h"

namespace dudi {

class Clock;

/// The public server pool asked by the program, its port and the time allowed for a reply.
inline constexpr const char* kSntpHost = "pool.ntp.org";
inline constexpr quint16 kSntpPort = 123;
inline constexpr int kSntpReceiveTimeoutMs = 5000;

class UdpSntpExchange final : public QObject, public SntpExchange {
public:
    /// The clock gives the request's transmit time, the reply's arrival and the zone bias.
    /// moduleDir: where the network module lies; the program's own folder when empty.
    UdpSntpExchange(const Clock& clock, QString host, quint16 port, int receiveTimeoutMs,
                    QObject* parent = nullptr, QString moduleDir = QString());
    ~UdpSntpExchange() override;

    void run(Done done) override;
    void cancel() override;

private:
    void loadModule();
    void ready(const char* address);
    void received(const unsigned char* data, long long length, const char* fromAddress,
                  int fromPort);
    void finish(const ExchangeResult& result);
    void fail(const std::string& error);
    void stop();

    const Clock& m_clock;
    QString m_host;
    quint16 m_port;
    QTimer m_timeout;
    Done m_done;
    QString m_moduleDir;
    QLibrary m_module;
    DudiUdpOpenFn m_open = nullptr;
    DudiUdpSendFn m_send = nullptr;
    DudiUdpCloseFn m_close = nullptr;
    DudiUdp* m_udp = nullptr;
    UdpEndpoint m_server;
    NtpTimestamp m_transmit;
    int m_biasMinutes = 0;
};

} // namespace dudi
