// Dudiraridav: a clock bar for the game's server ticks.

#include <QApplication>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "ui/GuardedApplication.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = dudi::runWithoutDisplay(argc, argv))
        return *status;

    dudi::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dudiraridav"));
    QApplication::setWindowIcon(dudi::programIcon(QStringLiteral(":/icons/app.png")));
    // Ties the windows to the installed desktop entry (its name and icon in task switchers).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.dudiraridav"));
    // The bar alone decides when the program ends: hidden in the tray it is still running.
    QApplication::setQuitOnLastWindowClosed(false);

    // One bar per user, decided before the bar reads the settings file.
    dudi::SingleInstance instance;
    if (const std::optional<int> status = dudi::claimOrHandOver(instance))
        return *status;

    return dudi::runClockBar(app, instance);
}
