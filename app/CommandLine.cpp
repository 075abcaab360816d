#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "app/FundCommand.h"

namespace dudi {
namespace {

bool mentionsFunds(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1String("--funds")) ||
            argument == QLatin1String("--by-amount"))
            return true;
    return false;
}

} // namespace

std::optional<int> runWithoutDisplay(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dudiraridav"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A clock bar with countdowns to the game's server ticks."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption funds(
        QStringLiteral("funds"),
        QStringLiteral("Print each member's net payment in the alliance-funds CSV file <file> as "
                       "CSV (member,net), sorted by name, and exit. Damaged lines are reported "
                       "on standard error."),
        QStringLiteral("file"));
    const QCommandLineOption byAmount(
        QStringLiteral("by-amount"),
        QStringLiteral("With --funds: the largest payer first, equal amounts by name descending."));
    parser.addOption(funds);
    parser.addOption(byAmount);

    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments)) {
        // Options of its own are the table's to answer; others (Qt's -platform, ...) are left to
        // the application.
        if (!mentionsFunds(arguments))
            return std::nullopt;
        std::fprintf(stderr, "dudiraridav: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (parser.isSet(funds))
        return printFundTable(parser.value(funds), parser.isSet(byAmount), stdout, stderr);
    if (parser.isSet(byAmount)) {
        std::fputs("dudiraridav: --by-amount goes with --funds <file>\n", stderr);
        return 2;
    }
    return std::nullopt;
}

} // namespace dudi
