/*
 * Checks the sonar clip resource. Its 44-byte header must be the canonical PCM layout for the
 * constants below, and its samples must neither clip nor start or end with a click. Its sound must
 * be a ping of 1200 to 1500 Hz followed by a fainter echo. clip() loads the raw bytes, while u32,
 * u16 and samples() read values from them little-endian at fixed offsets.
 */
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t sampleRate = 11025;
constexpr std::uint16_t channels = 1;
constexpr std::uint16_t bitsPerSample = 16;
constexpr std::uint32_t dataBytes = 65540;
constexpr int headerBytes = 44;

// An unopenable resource gives an empty array, which each test's size assertion rejects before any
// offset is read.
QByteArray clip() {
    QFile file(QStringLiteral(":/sonar.wav"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::uint32_t u32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

std::uint16_t u16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Reads signed 16-bit samples starting just past the header. The at + 1 bound drops a trailing odd
// byte instead of reading past the end, so 65540 data bytes give 32770 samples.
std::vector<int> samples(const QByteArray& bytes) {
    std::vector<int> out;
    for (int at = headerBytes; at + 1 < bytes.size(); at += 2)
        out.push_back(qFromLittleEndian<qint16>(bytes.constData() + at));
    return out;
}

TEST(SonarClip, HeaderIsCanonicalPcmMono16Bit) {
    const QByteArray bytes = clip();
    ASSERT_EQ(bytes.size(), headerBytes + static_cast<int>(dataBytes));

    struct Tag {
        int at;
        const char* text;
    };
    for (const Tag& tag : {Tag{0, "RIFF"}, Tag{8, "WAVE"}, Tag{12, "fmt "}, Tag{36, "data"}}) {
        SCOPED_TRACE(tag.at);
        EXPECT_EQ(bytes.mid(tag.at, 4), QByteArray(tag.text));
    }

    struct Field {
        const char* name;
        std::uint32_t value;
        std::uint32_t expected;
    };
    // 1 channel × 16 bits / 8 gives 2 bytes per frame, so the expected byte rate is 11025 × 2 =
    // 22050.
    const std::uint16_t blockAlign = channels * bitsPerSample / 8;
    // The RIFF size counts everything after its own 8-byte tag and length: 44 + 65540 − 8 = 65576.
    const Field fields[] = {
        {"RIFF size", u32(bytes, 4), static_cast<std::uint32_t>(bytes.size() - 8)},
        {"fmt size", u32(bytes, 16), 16},
        {"format", u16(bytes, 20), 1},
        {"channels", u16(bytes, 22), channels},
        {"sample rate", u32(bytes, 24), sampleRate},
        {"byte rate", u32(bytes, 28), sampleRate * blockAlign},
        {"block align", u16(bytes, 32), blockAlign},
        {"bits per sample", u16(bytes, 34), bitsPerSample},
        {"data size", u32(bytes, 40), dataBytes},
    };
    for (const Field& field : fields)
        EXPECT_EQ(field.value, field.expected) << field.name;
}

TEST(SonarClip, StartsAndEndsInSilenceWithoutClipping) {
    const std::vector<int> pcm = samples(clip());
    ASSERT_EQ(pcm.size(), dataBytes / 2);

    // Compares by magnitude, so a negative extreme counts as the loudest just as a positive one
    // does.
    const auto loudest = std::max_element(pcm.begin(), pcm.end(),
                                          [](int a, int b) { return std::abs(a) < std::abs(b); });
    // The peak must lie above a quarter of full scale and below nine tenths: between 8191 and
    // 29490 with integer division.
    EXPECT_LT(std::abs(*loudest), 32767 * 9 / 10);
    EXPECT_GT(std::abs(*loudest), 32767 / 4) << "the ping should be clearly audible";

    // A clip that starts or stops away from zero clicks, and the last half second stays
    // silent so that the clip, restarted every two seconds, leaves a gap between pings.
    EXPECT_EQ(pcm.front(), 0);
    // 11025 / 2 gives 5512 samples, about half a second, and every one of them must be zero.
    const std::size_t tail = sampleRate / 2;
    EXPECT_TRUE(std::all_of(pcm.end() - tail, pcm.end(), [](int s) { return s == 0; }));
}

TEST(SonarClip, PingIsAHighToneFollowedByFainterEchoes) {
    const std::vector<int> pcm = samples(clip());
    ASSERT_EQ(pcm.size(), dataBytes / 2);

    // Pitch from the zero crossings of the ping's first tenth of a second.
    const std::size_t window = sampleRate / 10;
    int crossings = 0;
    for (std::size_t i = 1; i < window; ++i)
        crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
    // Each cycle crosses zero twice, so half the crossings counted in the 1102-sample window,
    // scaled by 11025 / 1102, give the pitch. For example, 260 crossings give 130 cycles, about
    // 1301 Hz.
    const double hertz = crossings / 2.0 * sampleRate / window;
    EXPECT_GT(hertz, 1200.0);
    EXPECT_LT(hertz, 1500.0);

    // Loudness in blocks of 50 ms: the ping first, a quiet gap, then a fainter echo.
    const std::size_t block = sampleRate / 20;
    std::vector<int> peaks;
    // Blocks are 551 samples long, giving 59 full blocks from 32770 samples; a trailing part
    // shorter than a block is skipped.
    for (std::size_t at = 0; at + block <= pcm.size(); at += block) {
        int peak = 0;
        for (std::size_t i = at; i < at + block; ++i)
            peak = std::max(peak, std::abs(pcm[i]));
        peaks.push_back(peak);
    }
    const auto loudest = std::max_element(peaks.begin(), peaks.end());
    // An index under 4 means the loudest block must begin within the first 200 ms.
    EXPECT_LT(loudest - peaks.begin(), 4) << "the ping should open the clip";
    // The gap is the first block from the peak on that is quieter than a twentieth of it. The echo
    // is the loudest block from the gap onward and must fall between a twentieth and a half of the
    // peak.
    const auto gap = std::find_if(loudest, peaks.end(), [&](int p) { return p < *loudest / 20; });
    ASSERT_NE(gap, peaks.end());
    const auto echo = std::max_element(gap, peaks.end());
    EXPECT_GT(*echo, *loudest / 20);
    EXPECT_LT(*echo, *loudest / 2);
}

} // namespace
