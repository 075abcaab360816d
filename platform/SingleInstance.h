#pragma once
// One clock bar per user: a second start hands over to the running bar and ends, so that two
// bars never write the same settings file.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <optional>

#include "platform/InstanceChannel.h"

namespace dudi {

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        /// This program holds the lock (also one left by a program that was killed) and
        /// listens for later starts.
        First,
        /// Another program holds the lock and was asked to come forward.
        HandedOver,
        /// Another program holds the lock but did not take the request.
        NoAnswer,
        /// The lock cannot be kept at all (no runtime folder, no rights); the program runs
        /// unguarded.
        Unguarded,
    };

    /// folder: where the lock and the socket live; the user's runtime folder by default.
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);

    /// Decides this start's part; call once, before any window exists. A running program is
    /// handed this start's launch tokens.
    Claim claim(const LaunchTokens& launch = {});
    /// Why the claim did not come out First or HandedOver.
    const QString& problem() const { return m_problem; }

signals:
    /// A later start asked this program to come forward, with its launch tokens.
    void activationRequested(const dudi::LaunchTokens& launch);

private:
    QString m_folder;
    QLockFile m_lock;
    InstanceChannel m_channel;
    QString m_problem;
};

/// The tokens the desktop launched this program with, read from the environment; before the
/// QApplication is made, as Qt's X11 platform takes the startup id out of it.
LaunchTokens launchTokensOfThisStart();

/// Claims the instance for this start, handing the launch tokens to a running bar. nullopt: this
/// start goes on to show the bar (also when it runs unguarded, which it says on stderr); otherwise
/// the exit status: 0 when the running bar took the request, 1 when it did not answer (with the
/// reason on stderr).
std::optional<int> claimOrHandOver(SingleInstance& instance, const LaunchTokens& launch = {});

} // namespace dudi
