/*
 * Performs one SNTP request and answer through a loaded network module. run loads the module on
 * first use and opens a UDP socket whose callbacks come back as ready, received or fail. ready
 * sends the request stamped with the clock's time and starts the timeout, and received judges each
 * datagram against the server and that stamp. Every path ends in finish, which stops socket and
 * timer and calls the stored done at most once.
 */
#include "platform/UdpSntpExchange.h"

#include <span>

#include "core/AppError.h"
#include "platform/ProgramModules.h"
#include "ports/Clock.h"

namespace dudi {

UdpSntpExchange::UdpSntpExchange(const Clock& clock, QString host, quint16 port,
                                 int receiveTimeoutMs, QObject* parent, QString moduleDir)
    : QObject(parent), m_clock(clock), m_host(std::move(host)), m_port(port),
      m_moduleDir(std::move(moduleDir)) {
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait 5 % early
    m_timeout.setInterval(receiveTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish({}); });
}

UdpSntpExchange::~UdpSntpExchange() {
    stop();
}

void UdpSntpExchange::loadModule() {
    // m_open is set last, so a failed load leaves it null and the next run tries again.
    if (m_open)
        return;
    loadProgramModule<PlatformError>(m_module, m_moduleDir, kFetchModuleName, "no network access");
    const auto open = reinterpret_cast<DudiUdpOpenFn>(m_module.resolve("dudi_udp_open"));
    m_send = reinterpret_cast<DudiUdpSendFn>(m_module.resolve("dudi_udp_send"));
    m_close = reinterpret_cast<DudiUdpCloseFn>(m_module.resolve("dudi_udp_close"));
    if (!open || !m_send || !m_close)
        throw PlatformError("the network module " + m_module.fileName().toStdString() +
                            " is not the program's");
    m_open = open;
}

void UdpSntpExchange::run(Done done) {
    // Any earlier socket and timer are stopped first, so only one exchange runs; the earlier done
    // is replaced without being called.
    stop();
    m_done = std::move(done);
    try {
        loadModule();
    } catch (const std::exception& e) {
        // Answered from the event loop all the same, as an exchange that failed at once.
        QTimer::singleShot(0, this, [this, error = errorText(e)] { fail(error); });
        return;
    }
    // this is passed as the context that each captureless callback casts back to the exchange.
    m_udp = m_open(
        m_host.toUtf8().constData(), m_port,
        [](void* self, const char* address) {
            static_cast<UdpSntpExchange*>(self)->ready(address);
        },
        [](void* self, const unsigned char* data, long long length, const char* from, int port) {
            static_cast<UdpSntpExchange*>(self)->received(data, length, from, port);
        },
        [](void* self, const char* reason) { static_cast<UdpSntpExchange*>(self)->fail(reason); },
        this);
}

void UdpSntpExchange::cancel() {
    stop();
    // Clearing done after stop means no later callback, including a queued load failure, reaches
    // the caller.
    m_done = nullptr;
}

void UdpSntpExchange::ready(const char* address) {
    // Called from the module: no exception may go back through it.
    SntpPacket request;
    try {
        m_server = {address, m_port};
        // The bias is kept beside the transmit time so the reply is measured with the same bias
        // the request was stamped with.
        m_biasMinutes = m_clock.zoneBiasMinutes();
        // The transmit time is kept for judgeDatagram, which checks each datagram against it.
        m_transmit = ntpFromUtcMs(utcMs(m_clock.nowLocal(), m_biasMinutes));
        request = sntpRequest(m_transmit);
    } catch (const std::exception& e) {
        fail(errorText(e));
        return;
    }
    // A null return means the send went out; any other return is the error text.
    if (const char* error = m_send(m_udp, request.data(), static_cast<long long>(request.size()))) {
        fail(error);
        return;
    }
    // The timeout starts only once the request is sent, so resolving the server does not count
    // against it.
    m_timeout.start();
}

void UdpSntpExchange::received(const unsigned char* data, long long length, const char* fromAddress,
                               int fromPort) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(data),
                          static_cast<std::size_t>(length));
    const UdpEndpoint from{fromAddress, static_cast<std::uint16_t>(fromPort)};
    ExchangeResult result;
    // Called from the module: no exception may go back through it.
    try {
        // Arrival is read before the datagram is judged, to keep it close to the moment of
        // receipt.
        const LocalMs arrival = m_clock.nowLocal();
        switch (judgeDatagram(bytes, from, m_server, m_transmit)) {
        case DatagramVerdict::Answer: {
            SntpPacket reply;
            // The copy relies on an Answer verdict meaning the datagram fits the packet; longer
            // ones come back as Oversized and fail below.
            std::copy(bytes.begin(), bytes.end(), reply.begin());
            result.kind = ExchangeResult::Kind::Reply;
            result.measurement = measureReply(reply, arrival, m_biasMinutes);
            break;
        }
        case DatagramVerdict::Oversized:
            fail("the reply is longer than " + std::to_string(kSntpPacketSize) + " bytes");
            return;
        case DatagramVerdict::Ignored:
            // An ignored datagram leaves the exchange waiting, with the timeout still running.
            return;
        }
    } catch (const std::exception& e) {
        fail(errorText(e));
        return;
    }
    finish(result);
}

void UdpSntpExchange::fail(const std::string& error) {
    ExchangeResult result;
    result.kind = ExchangeResult::Kind::Failed;
    result.error = error;
    finish(result);
}

void UdpSntpExchange::finish(const ExchangeResult& result) {
    stop();
    // std::exchange empties done before the call, so a run started from inside done keeps its own
    // callback.
    if (Done done = std::exchange(m_done, nullptr))
        done(result);
}

void UdpSntpExchange::stop() {
    m_timeout.stop();
    // A socket may be stopped from inside its own callbacks: the module lets it go later.
    if (m_udp)
        m_close(std::exchange(m_udp, nullptr));
}

} // namespace dudi
