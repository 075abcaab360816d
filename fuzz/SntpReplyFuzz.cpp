// Feeds arbitrary datagrams to the SNTP reply checks, as a hostile network could. Whatever is
// taken as the answer must measure without overflow and give an offset line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/Sntp.h"
#include "core/SyncTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> datagram(data, size);
    const dudi::UdpEndpoint server{"127.0.0.1", 123};
    // Our transmit time is taken from the datagram itself, so that answers get through.
    const dudi::NtpTimestamp sent =
        size >= 32 ? dudi::readNtpTimestamp(data + 24) : dudi::NtpTimestamp{};
    const dudi::DatagramVerdict verdict = dudi::judgeDatagram(datagram, server, server, sent);
    if (verdict == dudi::DatagramVerdict::Oversized && size <= dudi::kSntpPacketSize)
        std::abort();
    if (verdict != dudi::DatagramVerdict::Answer)
        return 0;
    if (size != dudi::kSntpPacketSize)
        std::abort();

    dudi::SntpPacket reply;
    std::copy(datagram.begin(), datagram.end(), reply.begin());
    const dudi::NtpTimestamp sentBack = dudi::readNtpTimestamp(data + 24);
    const std::int64_t t1Utc = dudi::utcMsFromReceived(sentBack);
    if (dudi::ntpFromUtcMs(t1Utc).seconds != sentBack.seconds)
        std::abort();
    // Received a few seconds later, in a zone up to 14 hours either side of Greenwich.
    const int bias = static_cast<int>(data[2]) * 7 - 840;
    const dudi::SntpMeasurement m =
        dudi::measureReply(reply, t1Utc - std::int64_t{bias} * 60'000 + data[3], bias);
    if (m.newLocalUs() != m.t1 * 1000 + m.offsetUs + m.delayUs)
        std::abort();
    if (dudi::offsetText({}, m.offsetUs).rfind("Off: ", 0) != 0)
        std::abort();
    return 0;
}
