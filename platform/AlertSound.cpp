#include "platform/AlertSound.h"

#include <QFile>
#include <QSoundEffect>

#include "core/AppError.h"

namespace dudi {
namespace {

QString localPath(const QUrl& source) {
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
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

SonarSound::SonarSound(const QUrl& source) {
    if (!isWaveImage(localPath(source)))
        return;
    m_effect = std::make_unique<QSoundEffect>();
    // The effect loads in the background; a clip it cannot decode is remembered here so that
    // each start reports it, since the effect itself forgets the error on the next play().
    QObject::connect(m_effect.get(), &QSoundEffect::statusChanged, m_effect.get(), [this] {
        if (m_effect->status() == QSoundEffect::Error)
            m_failed = true;
    });
    m_effect->setSource(source);
}

SonarSound::~SonarSound() = default;

void SonarSound::play() {
    if (!m_effect)
        return;
    if (m_failed || m_effect->status() == QSoundEffect::Error)
        throw PlatformError("the alert sound " + m_effect->source().toString().toStdString() +
                            " cannot be played");
    m_effect->stop();
    m_effect->play();
}

bool SonarSound::isPlaying() const {
    return m_effect && m_effect->isPlaying();
}

bool SonarSound::isLoading() const {
    return m_effect && m_effect->status() == QSoundEffect::Loading;
}

} // namespace dudi
