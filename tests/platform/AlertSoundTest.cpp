/*
 * Exercises SonarSound with small PCM wave clips written into a temporary folder. A playable clip
 * must start and restart, and sources that give no clip must stay silent without throwing. An
 * undecodable clip and a missing audio output must each raise a PlatformError on every start, and
 * the built-in clip must load from the resources. The clip is read in only after the first play,
 * so tests that need the outcome call settle, which runs the event loop until loading ends or ten
 * seconds pass.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "core/AppError.h"
#include "platform/SonarSound.h"

using namespace dudi;

namespace {

struct WaveShape {
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 11025;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t dataBytes = 4410; // a fifth of a second
};

// Builds a 44-byte RIFF/WAVE header with one PCM fmt chunk, all fields little-endian, followed by
// dataBytes of non-silent filler. With the defaults, blockAlign is 1 × 16 / 8 = 2, the byte rate
// is 11025 × 2 = 22050, and the RIFF size field is 36 + 4410 = 4446.
QByteArray waveImage(const WaveShape& w) {
    QByteArray b;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    // A shape with zero channels gives a block align and a byte rate of zero; the broken clip
    // below is made that way.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(w.channels * w.bitsPerSample / 8);
    b.append("RIFF");
    u32(36 + w.dataBytes);
    b.append("WAVE");
    b.append("fmt ");
    u32(16);
    u16(1); // PCM
    u16(w.channels);
    u32(w.sampleRate);
    u32(w.sampleRate * blockAlign);
    u16(blockAlign);
    u16(w.bitsPerSample);
    b.append("data");
    u32(w.dataBytes);
    for (std::uint32_t i = 0; i < w.dataBytes; ++i)
        b.append(static_cast<char>(i * 37 & 0xFF));
    return b;
}

class SonarSoundTest : public testing::Test {
protected:
    // Returns a file URL, the form of source SonarSound takes.
    QUrl writeClip(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    // The clip loads in the background; the wait is bounded so that a broken load cannot
    // hang the test.
    static void settle(const SonarSound& sound) {
        const QDeadlineTimer deadline(10000);
        while (sound.isLoading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir m_dir;
};

TEST_F(SonarSoundTest, PlayableClipStartsAndRestarts) {
    SonarSound sound(writeClip("sonar.wav", waveImage({})));
    ASSERT_TRUE(sound.hasClip());
    EXPECT_FALSE(sound.isLoading()); // nothing is opened before the first start
    EXPECT_NO_THROW(sound.play());
    settle(sound);
    ASSERT_FALSE(sound.isLoading());
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_NO_THROW(sound.play());
    EXPECT_TRUE(sound.isPlaying());
}

// The four sources fail in different ways, yet each must give no clip, and play must then neither
// throw nor start playing.
TEST_F(SonarSoundTest, WithoutAClipThePopupsStaySilent) {
    struct Case {
        const char* what;
        QUrl source;
    };
    const Case cases[] = {
        {"missing file", QUrl::fromLocalFile(m_dir.filePath("none.wav"))},
        {"missing resource", QUrl(QStringLiteral("qrc:/no/such/clip.wav"))},
        {"not a wave image", writeClip("text.wav", "just some text, not RIFF at all")},
        {"empty file", writeClip("empty.wav", QByteArray())},
    };
    for (const Case& c : cases) {
        SonarSound sound(c.source);
        EXPECT_FALSE(sound.hasClip()) << c.what;
        EXPECT_NO_THROW(sound.play()) << c.what;
        EXPECT_FALSE(sound.isPlaying()) << c.what;
    }
}

// With zero channels hasClip still holds, but playing fails once the clip is read in. The error
// must name the file and come again on the second start.
TEST_F(SonarSoundTest, UndecodableWaveRaisesOnEveryStart) {
    WaveShape noChannels;
    noChannels.channels = 0;
    SonarSound sound(writeClip("broken.wav", waveImage(noChannels)));
    ASSERT_TRUE(sound.hasClip());
    EXPECT_NO_THROW(sound.play()); // the clip is read in after this first start
    settle(sound);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            sound.play();
            ADD_FAILURE() << "no error on start " << attempt;
        } catch (const PlatformError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(sound.isPlaying());
    }
}

TEST_F(SonarSoundTest, MissingAudioOutputIsAnErrorOnEachStart) {
    // The second argument names a folder that does not exist. With it, each start must raise an
    // error saying there is no audio output.
    SonarSound sound(writeClip("sonar.wav", waveImage({})), m_dir.filePath("no-such-folder"));
    ASSERT_TRUE(sound.hasClip());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            sound.play();
            ADD_FAILURE() << "no error on start " << attempt;
        } catch (const PlatformError& e) {
            EXPECT_NE(std::string(e.what()).find("no audio output"), std::string::npos) << e.what();
        }
    }
}

TEST_F(SonarSoundTest, ProgramClipLoadsFromTheResources) {
    SonarSound sound;
    ASSERT_TRUE(sound.hasClip());
    EXPECT_NO_THROW(sound.play());
    settle(sound);
    EXPECT_TRUE(sound.isPlaying());
}

} // namespace

// A QCoreApplication is needed for the event loop that settle drives.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
