#pragma once
// The alert sound the pop-up repeats while it is up.

#include <QUrl>

#include <memory>

class QSoundEffect;

namespace dudi {

class AlertSound {
public:
    AlertSound() = default;
    AlertSound(const AlertSound&) = delete;
    AlertSound& operator=(const AlertSound&) = delete;
    virtual ~AlertSound() = default;

    /// Starts the clip without waiting for it; raises PlatformError when it cannot start.
    virtual void play() = 0;
};

/// The sonar clip compiled into the program, loaded once and played from memory. Without a
/// clip (none found, or not a WAVE image) it stays silent; it never falls back to another
/// sound.
class SonarSound final : public AlertSound {
public:
    explicit SonarSound(const QUrl& source = QUrl(QStringLiteral("qrc:/sonar.wav")));
    ~SonarSound() override;

    /// Cuts off the clip still sounding and starts it anew.
    void play() override;

    bool hasClip() const { return m_effect != nullptr; }
    bool isPlaying() const;
    /// Whether the clip is still being read in the background.
    bool isLoading() const;

private:
    std::unique_ptr<QSoundEffect> m_effect;
    bool m_failed = false;
};

} // namespace dudi
