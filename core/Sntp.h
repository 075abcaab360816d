#pragma once
// One SNTP exchange as plain data: the client's request, the judgement of each datagram that
// arrives while it waits, and what a full reply measures.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/NtpTime.h"
#include "core/TimeBase.h"

namespace dudi {

inline constexpr std::size_t kSntpPacketSize = 48;
using SntpPacket = std::array<std::uint8_t, kSntpPacketSize>;

/// The request: leap indicator 0, version 3, mode 3 (client), everything else zero but the
/// transmit timestamp.
SntpPacket sntpRequest(NtpTimestamp transmit);

/// Where a datagram went to or came from, the address in its textual form.
struct UdpEndpoint {
    std::string address;
    std::uint16_t port = 0;
    friend bool operator==(const UdpEndpoint&, const UdpEndpoint&) = default;
};

enum class DatagramVerdict {
    Answer,    ///< the server's answer to our request
    Oversized, ///< from the server, but longer than a reply can be: the exchange fails
    Ignored,   ///< anything else: stray, forged, stale or truncated; the wait goes on
};

/// Since the answer sets the clock, only a datagram from the address and port the request
/// went to, in server mode, whose originate timestamp is our transmit timestamp, is taken.
DatagramVerdict judgeDatagram(std::span<const std::uint8_t> datagram, const UdpEndpoint& from,
                              const UdpEndpoint& server, NtpTimestamp transmit);

enum class ReplyVerdict {
    Accepted,
    Unsynchronised, ///< leap indicator 3: the server's own clock is not set
    BadStratum,     ///< stratum 0 (a kiss-o'-death) or above 15
    NoTransmitTime, ///< the server did not say when it answered
};

/// The four instants of an exchange in local ms, and what follows from them.
struct SntpMeasurement {
    LocalMs t1 = 0;            ///< our request left (the reply's originate timestamp)
    LocalMs t2 = 0;            ///< the request reached the server
    LocalMs t3 = 0;            ///< the reply left the server
    LocalMs t4 = 0;            ///< the reply reached us
    std::int64_t offsetUs = 0; ///< θ: positive when the server is ahead of us
    std::int64_t delayUs = 0;  ///< δ: the round trip less the server's own time
    ReplyVerdict verdict = ReplyVerdict::Accepted;

    /// The local clock's new value, T1 + θ + δ, in µs since 1970-01-01 local time.
    std::int64_t newLocalUs() const { return t1 * 1000 + offsetUs + delayUs; }
};

/// Reads an answer received at local time t4 with the zone bias in force (minutes, UTC =
/// local + bias).
SntpMeasurement measureReply(const SntpPacket& reply, LocalMs t4, int biasMinutes);

} // namespace dudi
