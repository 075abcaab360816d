/*
 * Tests NTP timestamp conversion and the SNTP exchange at byte level. utcAt turns a civil date
 * into UTC milliseconds, and serverReply builds a 48-byte server packet, so each case reads as a
 * date plus a few header fields. The tests follow one exchange in order: sntpRequest builds the
 * request, judgeDatagram decides whether a datagram answers it, and measureReply reads the four
 * timestamps into offset, delay and a verdict.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/NtpTime.h"
#include "core/Sntp.h"

using namespace dudi;

namespace {

constexpr std::int64_t kDayMs = 86400LL * 1000;

// UTC ms since 1970 of a civil date and time (proleptic Gregorian).
constexpr std::int64_t utcAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    // Years are counted from March, so the leap day falls at a year's end. January and February
    // belong to the year before.
    y -= mo <= 2;
    // 400-year eras of 146097 days each. The -399 makes the division round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year. (153 * month index + 2) / 5 gives the days before that month;
    // for January (index 10) that is 306.
    const std::int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For utcAt(1970, 1, 1): y = 1969, era
    // 4, yoe 369, doy 306 and doe 135080, so days = 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * kDayMs + ((std::int64_t{h} * 60 + mi) * 60 + s) * 1000 + ms;
}

SntpPacket serverReply(NtpTimestamp originate, NtpTimestamp receive, NtpTimestamp transmit,
                       int leap = 0, int stratum = 2) {
    SntpPacket p{};
    // Byte 0 packs the leap indicator into its top two bits, then version 3 and mode 4, the server
    // mode. The originate, receive and transmit stamps follow at bytes 24, 32 and 40.
    p[0] = static_cast<std::uint8_t>(leap << 6 | 3 << 3 | 4);
    p[1] = static_cast<std::uint8_t>(stratum);
    writeNtpTimestamp(p.data() + 24, originate);
    writeNtpTimestamp(p.data() + 32, receive);
    writeNtpTimestamp(p.data() + 40, transmit);
    return p;
}

} // namespace

// 0x83AA7E80 is the seconds count of 1970-01-01 in era 0, and a fraction of 0x80000000 is half a
// second.
TEST(NtpTime, KnownInstantsHaveTheirWireValues) {
    EXPECT_EQ(ntpFromUtcMs(0), (NtpTimestamp{0x83AA7E80u, 0}));
    EXPECT_EQ(ntpFromUtcMs(utcAt(1900, 1, 1)), (NtpTimestamp{0, 0}));
    EXPECT_EQ(ntpFromUtcMs(500), (NtpTimestamp{0x83AA7E80u, 0x80000000u}));
    EXPECT_EQ(ntpFromUtcMs(250), (NtpTimestamp{0x83AA7E80u, 0x40000000u}));
    // The seconds field wraps to zero at the start of the 2036 era.
    EXPECT_EQ(ntpFromUtcMs(utcAt(2036, 2, 7, 6, 28, 16)), (NtpTimestamp{0, 0}));
    EXPECT_EQ(ntpFromUtcMs(utcAt(2036, 2, 7, 6, 28, 15)), (NtpTimestamp{0xFFFFFFFFu, 0}));
}

// Every millisecond is tried because the fraction field cannot hold milliseconds exactly.
// Converting back with the era from ntpEraOf must still return the same millisecond.
TEST(NtpTime, EveryMillisecondRoundTripsInEachEra) {
    struct Case {
        const char* name;
        std::int64_t utc;
        std::int64_t era;
    } cases[] = {
        {"1900", utcAt(1900, 1, 1), 0},
        {"1970", utcAt(1970, 1, 1), 0},
        {"2026", utcAt(2026, 12, 12, 12, 34, 56), 0},
        {"last second of era 0", utcAt(2036, 2, 7, 6, 28, 15), 0},
        {"2036 after the change", utcAt(2036, 2, 7, 6, 28, 16), 1},
        {"2040", utcAt(2040, 6, 1, 23, 59, 59), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ntpEraOf(c.utc), c.era) << c.name;
        for (int ms = 0; ms < 1000; ++ms) {
            const std::int64_t t = c.utc + ms;
            ASSERT_EQ(utcMsFromNtp(ntpFromUtcMs(t), ntpEraOf(t)), t) << c.name << " +" << ms;
        }
    }
}

// The cases sit at both ends of the window a received stamp can name. 1968-01-20 03:14:08 is
// seconds value 0x80000000 in era 0, and the last case is the final millisecond of 0x7FFFFFFF in
// era 1.
TEST(NtpTime, ReceivedTimestampsAreReadAcrossThe2036Change) {
    // A received stamp carries no era: a clear top bit means the era that starts in 2036.
    for (const std::int64_t utc :
         {utcAt(1968, 1, 20, 3, 14, 8), utcAt(1970, 1, 1), utcAt(2026, 12, 12, 12, 0, 0, 1),
          utcAt(2036, 2, 7, 6, 28, 15, 999), utcAt(2036, 2, 7, 6, 28, 16), utcAt(2036, 2, 8),
          utcAt(2104, 2, 26, 9, 42, 23, 999)})
        EXPECT_EQ(utcMsFromReceived(ntpFromUtcMs(utc)), utc) << utc;
    EXPECT_EQ(receivedEra({0x80000000u, 0}), 0);
    EXPECT_EQ(receivedEra({0x7FFFFFFFu, 0}), 1);
}

// One millisecond is 2^32 / 1000, about 4294967.3 fraction units. So 0x418937 (4294967) still
// reads as 0 ms and 0x418938 as 1 ms. 0xFFFFFFFF stays at 999 and never rounds into the next
// second.
TEST(NtpTime, FractionIsTruncatedToWholeMilliseconds) {
    const std::uint32_t seconds = 0x83AA7E80u; // 1970-01-01
    struct Case {
        std::uint32_t fraction;
        std::int64_t ms;
    } cases[] = {{0, 0},
                 {0x00418937u, 0},
                 {0x00418938u, 1},
                 {0x7FFFFFFFu, 499},
                 {0x80000000u, 500},
                 {0xFFFFFFFFu, 999}};
    for (const Case& c : cases)
        EXPECT_EQ(utcMsFromNtp({seconds, c.fraction}, 0), c.ms) << std::hex << c.fraction;
}

TEST(SntpRequest, IsAVersion3ClientPacketWithOurTransmitTime) {
    const NtpTimestamp now{0xEAF1B2C3u, 0x11223344u};
    const SntpPacket p = sntpRequest(now);
    // 0x1B is leap indicator 0, version 3, mode 3, the client mode.
    EXPECT_EQ(p[0], 0x1B);
    // All fields before the transmit stamp stay zero, originate included. The transmit time is
    // written big-endian at bytes 40 to 47.
    for (std::size_t i = 1; i < 40; ++i)
        EXPECT_EQ(p[i], 0) << i;
    const std::vector<std::uint8_t> transmit(p.begin() + 40, p.end());
    EXPECT_EQ(transmit,
              (std::vector<std::uint8_t>{0xEA, 0xF1, 0xB2, 0xC3, 0x11, 0x22, 0x33, 0x44}));
}

// An answer must be exactly 48 bytes, mode 4, from the server's exact address and port, with our
// transmit time as its originate time. Version 4 is taken as well as 3. A longer datagram is
// Oversized only when it comes from the server.
TEST(SntpDatagram, OnlyTheServersAnswerToOurRequestIsTaken) {
    const UdpEndpoint server{"127.0.0.1", 12300};
    const NtpTimestamp sent{0xEAF1B2C3u, 0x11223344u};
    const NtpTimestamp other{0xEAF1B2C3u, 0x11223345u};
    const NtpTimestamp t{0xEAF1B2C4u, 0};
    const SntpPacket answer = serverReply(sent, t, t);
    SntpPacket clientMode = answer;
    clientMode[0] = 0x1B;
    SntpPacket broadcastMode = answer;
    // 0x1D is version 3 with mode 5.
    broadcastMode[0] = 0x1D;
    SntpPacket version4 = answer;
    // 0x24 is version 4 with mode 4.
    version4[0] = 0x24;
    std::vector<std::uint8_t> longer(answer.begin(), answer.end());
    longer.push_back(0);
    const std::vector<std::uint8_t> shorter(answer.begin(), answer.end() - 1);
    const SntpPacket wrongOriginate = serverReply(other, t, t);
    const SntpPacket zeroOriginate = serverReply({}, t, t);

    struct Case {
        const char* name;
        std::span<const std::uint8_t> datagram;
        UdpEndpoint from;
        DatagramVerdict verdict;
    } cases[] = {
        {"answer", answer, server, DatagramVerdict::Answer},
        {"version 4 answer", version4, server, DatagramVerdict::Answer},
        {"wrong originate", wrongOriginate, server, DatagramVerdict::Ignored},
        {"stale: zero originate", zeroOriginate, server, DatagramVerdict::Ignored},
        {"wrong source port", answer, {"127.0.0.1", 12301}, DatagramVerdict::Ignored},
        {"wrong source address", answer, {"127.0.0.2", 12300}, DatagramVerdict::Ignored},
        {"mode 3", clientMode, server, DatagramVerdict::Ignored},
        {"mode 5", broadcastMode, server, DatagramVerdict::Ignored},
        {"47 bytes", shorter, server, DatagramVerdict::Ignored},
        {"49 bytes from the server", longer, server, DatagramVerdict::Oversized},
        {"49 bytes from elsewhere", longer, {"127.0.0.1", 9}, DatagramVerdict::Ignored},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeDatagram(c.datagram, c.from, server, sent), c.verdict) << c.name;
}

TEST(SntpReply, MeasuresOffsetAndDelayInLocalTime) {
    // One hour east of Greenwich: local = UTC + 60 min, bias -60.
    const int bias = -60;
    const std::int64_t utc = utcAt(2026, 12, 12, 10, 0, 0);
    const LocalMs local = utc + LocalMs{3600} * 1000;
    const SntpPacket reply =
        serverReply(ntpFromUtcMs(utc), ntpFromUtcMs(utc + 300), ntpFromUtcMs(utc + 301));
    // measureReply takes the local arrival time and the bias in minutes and moves every stamp into
    // local milliseconds, so T1 comes back as the local send time.
    const SntpMeasurement m = measureReply(reply, local + 51, bias);
    EXPECT_EQ(m.t1, local);
    EXPECT_EQ(m.t2, local + 300);
    EXPECT_EQ(m.t3, local + 301);
    EXPECT_EQ(m.t4, local + 51);
    EXPECT_EQ(m.delayUs, 50'000);                    // 51 ms away, 1 ms of it at the server
    EXPECT_EQ(m.offsetUs, 275'000);                  // ((300 - 0) + (301 - 51)) / 2
    EXPECT_EQ(m.newLocalUs(), (local + 325) * 1000); // T1 + θ + δ
    EXPECT_EQ(m.verdict, ReplyVerdict::Accepted);
}

TEST(SntpReply, HalfMillisecondOffsetsAreKeptExactly) {
    const std::int64_t utc = utcAt(2026, 12, 12, 10, 0, 0);
    const SntpPacket reply =
        serverReply(ntpFromUtcMs(utc), ntpFromUtcMs(utc - 75'004), ntpFromUtcMs(utc - 75'003));
    const SntpMeasurement m = measureReply(reply, utc + 2, 0);
    EXPECT_EQ(m.offsetUs, -75'004'500); // ((-75004) + (-75003 - 2)) / 2
    EXPECT_EQ(m.delayUs, 1'000);
}

// Leap indicator 3, stratum 0 and strata 16 and above each get their own verdict, while leap 1 and
// strata 1 to 15 pass. The stamps are read whatever the verdict. The first case's offset is ((1000
// - 0) + (1000 - 0)) / 2 = 1000 ms.
TEST(SntpReply, UnsynchronisedServersAreRefusedButMeasured) {
    const std::int64_t utc = utcAt(2026, 12, 12, 10, 0, 0);
    const NtpTimestamp t1 = ntpFromUtcMs(utc);
    const NtpTimestamp later = ntpFromUtcMs(utc + 1000);
    struct Case {
        const char* name;
        SntpPacket reply;
        ReplyVerdict verdict;
    } cases[] = {
        {"leap indicator 3", serverReply(t1, later, later, 3), ReplyVerdict::Unsynchronised},
        {"leap indicator 1", serverReply(t1, later, later, 1), ReplyVerdict::Accepted},
        {"stratum 0", serverReply(t1, later, later, 0, 0), ReplyVerdict::BadStratum},
        {"stratum 1", serverReply(t1, later, later, 0, 1), ReplyVerdict::Accepted},
        {"stratum 15", serverReply(t1, later, later, 0, 15), ReplyVerdict::Accepted},
        {"stratum 16", serverReply(t1, later, later, 0, 16), ReplyVerdict::BadStratum},
        {"stratum 255", serverReply(t1, later, later, 0, 255), ReplyVerdict::BadStratum},
        {"zero transmit time", serverReply(t1, later, {}), ReplyVerdict::NoTransmitTime},
    };
    for (const Case& c : cases) {
        const SntpMeasurement m = measureReply(c.reply, utc, 0);
        EXPECT_EQ(m.verdict, c.verdict) << c.name;
        EXPECT_EQ(m.t2, utc + 1000) << c.name;
    }
    EXPECT_EQ(measureReply(cases[0].reply, utc, 0).offsetUs, 1'000'000);
}
