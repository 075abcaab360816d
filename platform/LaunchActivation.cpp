#include "platform/LaunchActivation.h"

#include <QGuiApplication>

namespace dudi {
namespace {

constexpr const char* kActivationVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

LaunchActivation::LaunchActivation(const LaunchTokens& launch) {
    if (launch.activationToken.empty() ||
        QGuiApplication::platformName() != QStringLiteral("wayland"))
        return;
    m_lent = true;
    m_wasSet = qEnvironmentVariableIsSet(kActivationVariable);
    m_before = qgetenv(kActivationVariable);
    qputenv(kActivationVariable, QByteArray::fromStdString(launch.activationToken));
}

LaunchActivation::~LaunchActivation() {
    if (!m_lent)
        return;
    if (m_wasSet)
        qputenv(kActivationVariable, m_before);
    else
        qunsetenv(kActivationVariable);
}

} // namespace dudi
