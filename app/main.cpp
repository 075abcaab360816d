// Dudiraridav: a clock bar for the game's server ticks.

#include <QCoreApplication>
#include <QLibrary>

#include <optional>

#include "app/BarModuleLoad.h"
#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = dudi::runFundCommand(argc, argv))
        return *status;

    // The command line needs QtCore alone; the bar's graphical libraries come with its module,
    // loaded only when the bar starts.
    QLibrary barModule;
    DudiBarMainFn runBar = nullptr;
    {
        const QCoreApplication app(argc, argv);
        if (const std::optional<int> status = dudi::runWithoutDisplay())
            return *status;
        runBar = dudi::loadBarModule(barModule);
    }
    return runBar ? runBar(argc, argv) : 1;
}
