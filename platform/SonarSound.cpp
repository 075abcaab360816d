/*
 * Plays the alert clip through functions resolved from a loadable audio module. The constructor
 * only checks that the source is a WAVE image. The first play loads the module and opens an output
 * on the clip, and later plays reuse that output. state() asks the module for flag bits, which
 * isPlaying and isLoading test; before any output is opened it gives 0.
 */
#include "platform/SonarSound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <utility>

#include "core/AppError.h"
#include "platform/ProgramModules.h"

namespace dudi {
namespace {

QString localPath(const QUrl& source) {
    // A qrc URL becomes Qt's resource path, e.g. qrc:/sonar.wav turns into :/sonar.wav, which
    // QFile can open.
    if (source.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + source.path();
    return source.toLocalFile();
}

// Only a RIFF/WAVE image counts as a clip; anything else leaves the pop-ups silent.
bool isWaveImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    // Bytes 0 to 3 must read RIFF and bytes 8 to 11 WAVE; a file shorter than 12 bytes is refused.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

SonarSound::SonarSound(QUrl source, QString moduleDir)
    : m_source(std::move(source)), m_moduleDir(std::move(moduleDir)),
      m_hasClip(isWaveImage(localPath(m_source))) {}

SonarSound::~SonarSound() {
    if (m_output)
        m_close(m_output);
}

void SonarSound::openOutput() {
    loadProgramModule<PlatformError>(m_module, m_moduleDir, kSoundModuleName, "no audio output");
    const auto open = reinterpret_cast<DudiSoundOpenFn>(m_module.resolve("dudi_sound_open"));
    m_play = reinterpret_cast<DudiSoundPlayFn>(m_module.resolve("dudi_sound_play"));
    m_state = reinterpret_cast<DudiSoundStateFn>(m_module.resolve("dudi_sound_state"));
    m_close = reinterpret_cast<DudiSoundCloseFn>(m_module.resolve("dudi_sound_close"));
    // All four functions must resolve before an output is opened; on a throw m_output stays null,
    // so the next play runs openOutput again.
    if (!open || !m_play || !m_state || !m_close)
        throw PlatformError("the audio output module " + m_module.fileName().toStdString() +
                            " is not the program's");
    // The module is given the URL text itself, not the local path checked in the constructor.
    m_output = open(m_source.toString().toUtf8().constData());
}

void SonarSound::play() {
    if (!m_hasClip)
        return;
    if (!m_output)
        openOutput();
    if (m_play(m_output) != 0)
        throw PlatformError("the alert sound " + m_source.toString().toStdString() +
                            " cannot be played");
}

int SonarSound::state() const {
    return m_output ? m_state(m_output) : 0;
}

bool SonarSound::isPlaying() const {
    return (state() & kSoundPlaying) != 0;
}

bool SonarSound::isLoading() const {
    return (state() & kSoundLoading) != 0;
}

} // namespace dudi
