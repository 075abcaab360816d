/*
 * Handles the help and version options before any display is opened, using a console-only
 * application object. Returning 0 means the program is done; nullopt means it should carry on.
 */
#include "ui/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace dudi {

std::optional<int> runWithoutDisplay(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dudiraridav"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A clock bar with countdowns to the game's server ticks."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // A failed parse also returns nullopt, so nothing is printed for it here.
    if (!parser.parse(QCoreApplication::arguments()))
        return std::nullopt;
    // help-all is tested by its name, because no option object is kept for it.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

} // namespace dudi
