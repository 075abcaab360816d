/*
 * Builds the SNTP client request, sorts the datagrams that arrive while waiting, and turns an
 * accepted reply into the four instants, the offset and the delay. sntpRequest stamps our transmit
 * time. judgeDatagram takes only a full-size, server-mode datagram from the queried endpoint that
 * echoes that stamp. measureReply then converts the reply's timestamps to local ms and grades the
 * reply.
 */
#include "core/Sntp.h"

namespace dudi {
namespace {

// Byte offsets of the originate, receive and transmit timestamps within the 48-byte NTP packet.
constexpr std::size_t kOriginateAt = 24;
constexpr std::size_t kReceiveAt = 32;
constexpr std::size_t kTransmitAt = 40;
constexpr std::uint8_t kClientRequestHeader = 0x1B; // LI 0, VN 3, mode 3
constexpr std::uint8_t kServerMode = 4;
constexpr int kUnsynchronisedLeap = 3;
constexpr int kHighestStratum = 15;

// Local = UTC − bias, so a bias of −60 minutes adds 3,600,000 ms to the UTC value.
LocalMs localFromNtp(NtpTimestamp stamp, int biasMinutes) {
    return utcMsFromReceived(stamp) - std::int64_t{biasMinutes} * 60 * kMsPerSecond;
}

// The checks run in this order, so a reply with leap indicator 3 is Unsynchronised whatever its
// stratum; the leap indicator is the top two bits of byte 0.
ReplyVerdict verdictOf(const SntpPacket& reply) {
    const int leap = reply[0] >> 6;
    const int stratum = reply[1];
    if (leap == kUnsynchronisedLeap)
        return ReplyVerdict::Unsynchronised;
    if (stratum == 0 || stratum > kHighestStratum)
        return ReplyVerdict::BadStratum;
    if (readNtpTimestamp(reply.data() + kTransmitAt).isZero())
        return ReplyVerdict::NoTransmitTime;
    return ReplyVerdict::Accepted;
}

} // namespace

SntpPacket sntpRequest(NtpTimestamp transmit) {
    SntpPacket packet{};
    packet[0] = kClientRequestHeader;
    writeNtpTimestamp(packet.data() + kTransmitAt, transmit);
    return packet;
}

DatagramVerdict judgeDatagram(std::span<const std::uint8_t> datagram, const UdpEndpoint& from,
                              const UdpEndpoint& server, NtpTimestamp transmit) {
    if (from != server)
        return DatagramVerdict::Ignored;
    // An overlong datagram from the server fails the exchange, while a short one is only ignored
    // and the wait goes on.
    if (datagram.size() > kSntpPacketSize)
        return DatagramVerdict::Oversized;
    if (datagram.size() < kSntpPacketSize)
        return DatagramVerdict::Ignored;
    // The mode is the low three bits of the first byte.
    if ((datagram[0] & 0x07) != kServerMode)
        return DatagramVerdict::Ignored;
    // The originate field must equal our transmit stamp exactly, which drops answers to earlier
    // requests.
    if (readNtpTimestamp(datagram.data() + kOriginateAt) != transmit)
        return DatagramVerdict::Ignored;
    return DatagramVerdict::Answer;
}

SntpMeasurement measureReply(const SntpPacket& reply, LocalMs t4, int biasMinutes) {
    SntpMeasurement m;
    m.t1 = localFromNtp(readNtpTimestamp(reply.data() + kOriginateAt), biasMinutes);
    m.t2 = localFromNtp(readNtpTimestamp(reply.data() + kReceiveAt), biasMinutes);
    m.t3 = localFromNtp(readNtpTimestamp(reply.data() + kTransmitAt), biasMinutes);
    m.t4 = t4;
    // Example: t1=0, t2=50, t3=52, t4=100 gives a delay of (100 − 2) × 1000 = 98000 µs and an
    // offset of (50 − 48) × 500 = 1000 µs.
    m.delayUs = ((m.t4 - m.t1) - (m.t3 - m.t2)) * 1000;
    // Whole milliseconds halved: exact in microseconds.
    m.offsetUs = ((m.t2 - m.t1) + (m.t3 - m.t4)) * 500;
    // The figures are filled in even when the verdict rejects the reply.
    m.verdict = verdictOf(reply);
    return m;
}

} // namespace dudi
