/*
 * Gathers the platform request from QT_QPA_PLATFORM, the command line and DISPLAY, and when
 * preferredPlatforms proposes a list, puts it in QT_QPA_PLATFORM for Qt to read.
 */
#include "app/PlatformStart.h"

#include <QByteArray>

#include "core/DesktopPlatform.h"

namespace dudi {
namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

} // namespace

bool choosePlatform(int argc, char* argv[]) {
    PlatformRequest request;
    if (qEnvironmentVariableIsSet(kPlatformVariable))
        request.qtPlatformVariable = qgetenv(kPlatformVariable).toStdString();
    request.platformArgument = argumentsNamePlatform(argc, argv);
    request.x11Display = qgetenv("DISPLAY").toStdString();
    const std::optional<std::string> platforms = preferredPlatforms(request);
    // With no list the environment stays as it was, and false tells the caller there is no choice
    // to forget.
    if (!platforms)
        return false;
    qputenv(kPlatformVariable, QByteArray::fromStdString(*platforms));
    return true;
}

void forgetPlatformChoice() {
    qunsetenv(kPlatformVariable);
}

} // namespace dudi
