#pragma once
// NTP timestamps: seconds since 1900-01-01 00:00 UTC in 32 bits, the fraction in units of
// 2^-32 s, and their conversion to and from the program's millisecond instants.

#include <cstdint>

namespace dudi {

/// Seconds from 1900-01-01 to 1970-01-01, both at 00:00 UTC.
inline constexpr std::int64_t kNtpUnixOffsetSeconds = 2208988800;

/// One NTP timestamp as it travels: the era (which 2^32-second span since 1900) is not in it.
struct NtpTimestamp {
    std::uint32_t seconds = 0;
    std::uint32_t fraction = 0;

    bool isZero() const { return seconds == 0 && fraction == 0; }
    friend bool operator==(const NtpTimestamp&, const NtpTimestamp&) = default;
};

/// The timestamp of a UTC instant in ms since 1970. The fraction is the smallest one that
/// reads back as the same millisecond, so a conversion there and back is exact.
NtpTimestamp ntpFromUtcMs(std::int64_t utcMs);

/// The era of a UTC instant: 0 from 1900 to 2036-02-07 06:28:16, 1 after that, -1 before 1900.
std::int64_t ntpEraOf(std::int64_t utcMs);

/// The UTC instant in ms since 1970 of a timestamp in the given era; the fraction of a second
/// is truncated to whole milliseconds.
std::int64_t utcMsFromNtp(NtpTimestamp stamp, std::int64_t era);

/// The era of a timestamp read off the network: a seconds field with its top bit set lies in
/// 1968..2036 (era 0), one with the top bit clear in 2036..2104 (era 1).
std::int64_t receivedEra(NtpTimestamp stamp);

/// utcMsFromNtp in the era that receivedEra reads.
std::int64_t utcMsFromReceived(NtpTimestamp stamp);

/// Big-endian reading and writing of the 8 bytes at `at`.
NtpTimestamp readNtpTimestamp(const std::uint8_t* at);
void writeNtpTimestamp(std::uint8_t* at, NtpTimestamp stamp);

} // namespace dudi
