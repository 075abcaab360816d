#pragma once
// A later start's launch tokens, lent to the running program while it brings its bar forward.

#include <QByteArray>

#include "core/ComeForward.h"

class QWindow;

namespace dudi {

/// While it lives, the next activation of one of this program's windows goes out with a later
/// start's tokens: a compositor gives the focus only to a window activated with a token it
/// handed out for a launch. On Wayland, Qt's platform takes the xdg-activation token from
/// XDG_ACTIVATION_TOKEN when a window asks to be activated; the variable is put back as it was
/// afterwards, so that no program started later inherits a spent token. On X11 the window is
/// activated again as of the launch's time once it has come forward, and the launch's
/// feedback ended.
class LaunchActivation {
public:
    explicit LaunchActivation(const LaunchTokens& launch);
    /// The window has been shown and asked to be activated.
    void completed(QWindow& window) const;
    ~LaunchActivation();
    LaunchActivation(const LaunchActivation&) = delete;
    LaunchActivation& operator=(const LaunchActivation&) = delete;

private:
    LaunchTokens m_launch;
    bool m_lent = false;
    QByteArray m_before;
    bool m_wasSet = false;
};

} // namespace dudi
