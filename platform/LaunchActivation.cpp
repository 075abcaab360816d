/*
 * Lends a later start's Wayland activation token through XDG_ACTIVATION_TOKEN for the object's
 * lifetime, and restores the variable afterwards. It also passes the X11 startup id to
 * completeX11Launch.
 */
#include "platform/LaunchActivation.h"

#include <QGuiApplication>

#include "platform/X11Launch.h"

namespace dudi {
namespace {

constexpr const char* kActivationVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

LaunchActivation::LaunchActivation(const LaunchTokens& launch) : m_launch(launch) {
    // Without a token, or off Wayland, m_lent stays false and the destructor leaves the variable
    // untouched.
    if (launch.activationToken.empty() ||
        QGuiApplication::platformName() != QStringLiteral("wayland"))
        return;
    m_lent = true;
    m_wasSet = qEnvironmentVariableIsSet(kActivationVariable);
    m_before = qgetenv(kActivationVariable);
    qputenv(kActivationVariable, QByteArray::fromStdString(launch.activationToken));
}

void LaunchActivation::completed(QWindow& window) const {
    completeX11Launch(window, m_launch.startupId);
}

LaunchActivation::~LaunchActivation() {
    if (!m_lent)
        return;
    // An earlier value, even an empty one, is put back; a variable that was unset before is
    // removed again.
    if (m_wasSet)
        qputenv(kActivationVariable, m_before);
    else
        qunsetenv(kActivationVariable);
}

} // namespace dudi
