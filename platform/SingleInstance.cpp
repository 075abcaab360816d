#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace dudi {
namespace {

constexpr const char* kLockName = "dudiraridav.lock";
constexpr const char* kSocketName = "dudiraridav.socket";
// The running program may have taken the lock a moment ago and not be listening yet.
constexpr int kConnectForMs = 5000;
constexpr int kAnswerWithinMs = 3000;

QString runtimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? runtimeFolder() : folder),
      m_lock(QDir(m_folder).filePath(QString::fromLatin1(kLockName))),
      m_channel(QDir(m_folder).filePath(QString::fromLatin1(kSocketName))) {
    // Only a dead holder makes a lock stale, never its age: the bar runs for days.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Claim SingleInstance::claim(const LaunchTokens& launch) {
    if (m_folder.isEmpty()) {
        m_problem = QStringLiteral("there is no runtime folder for the lock");
        return Claim::Unguarded;
    }
    if (m_lock.tryLock(0)) {
        // Holding the lock, any socket still there was left by a program that was killed.
        if (m_channel.listen(
                [this](const LaunchTokens& tokens) { emit activationRequested(tokens); }))
            return Claim::First;
        m_problem = m_channel.problem();
        return Claim::Unguarded;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_problem = QStringLiteral("the lock %1 cannot be written").arg(m_lock.fileName());
        return Claim::Unguarded;
    }
    if (m_channel.ask(launch, kConnectForMs, kAnswerWithinMs))
        return Claim::HandedOver;
    m_problem = m_channel.problem();
    return Claim::NoAnswer;
}

LaunchTokens launchTokensOfThisStart() {
    return {qgetenv("XDG_ACTIVATION_TOKEN").toStdString(),
            qgetenv("DESKTOP_STARTUP_ID").toStdString()};
}

std::optional<int> claimOrHandOver(SingleInstance& instance, const LaunchTokens& launch) {
    switch (instance.claim(launch)) {
    case SingleInstance::Claim::First:
        return std::nullopt;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::NoAnswer:
        std::fprintf(stderr, "Dudiraridav is already running but does not answer: %s\n",
                     qPrintable(instance.problem()));
        return 1;
    case SingleInstance::Claim::Unguarded:
        std::fprintf(stderr, "Dudiraridav starts without the one-instance guard: %s\n",
                     qPrintable(instance.problem()));
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace dudi
