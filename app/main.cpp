// Dudiraridav: a clock bar for the game's server ticks.

#include <QApplication>

#include <optional>
#include <utility>

#include "app/CommandLine.h"
#include "app/PlatformStart.h"
#include "app/Program.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "ui/GuardedApplication.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = dudi::runWithoutDisplay(argc, argv))
        return *status;

    // Read before Qt's X11 platform takes the startup id out of the environment.
    const dudi::LaunchTokens launch = dudi::launchTokensOfThisStart();
    const bool platformChosen = dudi::choosePlatform(argc, argv);
    std::optional<dudi::DisplayOpening> opening(std::in_place);
    dudi::GuardedApplication app(argc, argv);
    opening.reset();
    if (platformChosen)
        dudi::forgetPlatformChoice();
    QApplication::setApplicationName(QStringLiteral("Dudiraridav"));
    QApplication::setWindowIcon(dudi::programIcon(QStringLiteral(":/icons/app.png")));
    // Ties the windows to the installed desktop entry (its name and icon in task switchers).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.dudiraridav"));
    // The bar alone decides when the program ends: hidden in the tray it is still running.
    QApplication::setQuitOnLastWindowClosed(false);

    // One bar per user, decided before the bar reads the settings file.
    dudi::SingleInstance instance;
    if (const std::optional<int> status = dudi::claimOrHandOver(instance, launch))
        return *status;

    return dudi::runClockBar(app, instance);
}
