// The clock bar's module: the application with its display, and the bar.

#include "app/BarModule.h"

#include <QApplication>

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "app/DisplayOpening.h"
#include "app/PlatformStart.h"
#include "app/Program.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "ui/GuardedApplication.h"

namespace {

int runBar(int argc, char* argv[]) {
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

} // namespace

extern "C" {

Q_DECL_EXPORT int dudi_bar_main(int argc, char* argv[]) {
    // What no event handler caught before the bar ran, or after it closed.
    try {
        return runBar(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dudiraridav: %s\n", error.what());
        return 1;
    }
}

} // extern "C"
