/*
 * Converts between millisecond UTC instants and the 32-bit NTP seconds and fraction pair, and
 * moves timestamps to and from their 8-byte big-endian form. On the way to NTP, floored division
 * splits off the era, so instants before 1970 or 1900 still give an in-range seconds field. On the
 * way back the era must be supplied; receivedEra infers it from the top bit.
 */
#include "core/NtpTime.h"

namespace dudi {
namespace {

constexpr std::int64_t kEraSeconds = std::int64_t{1} << 32;
constexpr std::int64_t kFractionUnits = std::int64_t{1} << 32;
constexpr std::int64_t kMsPerSecond = 1000;

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Rounds toward negative infinity: floorDiv(-1500, 1000) is -2, where plain division gives -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Seconds since 1900 of a UTC instant, whole seconds rounded down, and the ms left over.
constexpr std::int64_t secondsSince1900(std::int64_t utcMs) {
    return floorDiv(utcMs, kMsPerSecond) + kNtpUnixOffsetSeconds;
}

} // namespace

NtpTimestamp ntpFromUtcMs(std::int64_t utcMs) {
    const std::int64_t seconds = secondsSince1900(utcMs);
    // The remainder is always 0..999, so -1 ms becomes second -1 plus 999 ms.
    const std::int64_t ms = utcMs - floorDiv(utcMs, kMsPerSecond) * kMsPerSecond;
    // Rounded up: truncating it back to milliseconds then lands on the same millisecond.
    const std::int64_t fraction = (ms * kFractionUnits + kMsPerSecond - 1) / kMsPerSecond;
    // Subtracting the floored era multiple brings the seconds into 0..2^32-1 for any era.
    return {static_cast<std::uint32_t>(seconds - floorDiv(seconds, kEraSeconds) * kEraSeconds),
            static_cast<std::uint32_t>(fraction)};
}

std::int64_t ntpEraOf(std::int64_t utcMs) {
    return floorDiv(secondsSince1900(utcMs), kEraSeconds);
}

std::int64_t utcMsFromNtp(NtpTimestamp stamp, std::int64_t era) {
    const std::int64_t seconds = era * kEraSeconds + stamp.seconds - kNtpUnixOffsetSeconds;
    // Truncates, so fraction 2^31 gives 500 ms, and the rounded-up fraction from ntpFromUtcMs
    // comes back to its own millisecond.
    const std::int64_t ms = std::int64_t{stamp.fraction} * kMsPerSecond / kFractionUnits;
    return seconds * kMsPerSecond + ms;
}

std::int64_t receivedEra(NtpTimestamp stamp) {
    return (stamp.seconds & 0x80000000u) != 0 ? 0 : 1;
}

std::int64_t utcMsFromReceived(NtpTimestamp stamp) {
    return utcMsFromNtp(stamp, receivedEra(stamp));
}

NtpTimestamp readNtpTimestamp(const std::uint8_t* at) {
    auto word = [](const std::uint8_t* p) {
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               std::uint32_t{p[3]};
    };
    return {word(at), word(at + 4)};
}

void writeNtpTimestamp(std::uint8_t* at, NtpTimestamp stamp) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(stamp.seconds >> (24 - 8 * i));
        at[4 + i] = static_cast<std::uint8_t>(stamp.fraction >> (24 - 8 * i));
    }
}

} // namespace dudi
