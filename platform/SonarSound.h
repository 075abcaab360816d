#pragma once
// The alert sound the pop-up plays: the sonar clip through the loadable audio output.

#include <QLibrary>
#include <QString>
#include <QUrl>

#include "platform/sound/SoundOutputModule.h"
#include "ports/AlertSound.h"

namespace dudi {

/// The sonar clip compiled into the program, played from memory. Without a clip (none found,
/// or not a WAVE image) it stays silent; it never falls back to another sound. The audio
/// output is a module beside the program, loaded at the first start: a player who never
/// turns the sound on never pays the memory and start-up time of the audio stack.
class SonarSound final : public AlertSound {
public:
    /// moduleDir: where the audio output module lies; the program's own folder when empty.
    explicit SonarSound(QUrl source = QUrl(QStringLiteral("qrc:/sonar.wav")),
                        QString moduleDir = QString());
    ~SonarSound() override;

    /// Cuts off the clip still sounding and starts it anew.
    void play() override;

    bool hasClip() const { return m_hasClip; }
    bool isPlaying() const;
    /// Whether the clip is still being read in the background.
    bool isLoading() const;

private:
    void openOutput();
    int state() const;

    QUrl m_source;
    QString m_moduleDir;
    bool m_hasClip = false;
    QLibrary m_module;
    DudiSoundOutput* m_output = nullptr;
    DudiSoundPlayFn m_play = nullptr;
    DudiSoundStateFn m_state = nullptr;
    DudiSoundCloseFn m_close = nullptr;
};

} // namespace dudi
