// The audio output module: the clip played with QSoundEffect.

#include "platform/sound/SoundOutputModule.h"

#include <QSoundEffect>
#include <QUrl>

struct DudiSoundOutput {
    QSoundEffect effect;
    // The effect forgets a decoding error on its next play(); every start should report it.
    bool failed = false;
};

extern "C" {

Q_DECL_EXPORT DudiSoundOutput* dudi_sound_open(const char* sourceUrl) {
    auto* output = new DudiSoundOutput;
    QObject::connect(&output->effect, &QSoundEffect::statusChanged, &output->effect, [output] {
        if (output->effect.status() == QSoundEffect::Error)
            output->failed = true;
    });
    output->effect.setSource(QUrl(QString::fromUtf8(sourceUrl)));
    return output;
}

Q_DECL_EXPORT int dudi_sound_play(DudiSoundOutput* output) {
    if (output->failed || output->effect.status() == QSoundEffect::Error)
        return -1;
    output->effect.stop();
    output->effect.play();
    return 0;
}

Q_DECL_EXPORT int dudi_sound_state(const DudiSoundOutput* output) {
    int state = 0;
    if (output->effect.isPlaying())
        state |= dudi::kSoundPlaying;
    if (output->effect.status() == QSoundEffect::Loading)
        state |= dudi::kSoundLoading;
    return state;
}

Q_DECL_EXPORT void dudi_sound_close(DudiSoundOutput* output) {
    delete output;
}

} // extern "C"
