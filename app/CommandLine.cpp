#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>
#include <cstdio>

#include "app/FundCommand.h"

namespace dudi {
namespace {

struct QtOption {
    const char* name;
    const char* valueName; // nullptr for a switch
    const char* description;
};

// Qt's own options, taken by the application: known here so that they are not refused, and
// listed in the help so that every option the program accepts is there.
constexpr std::array kQtOptions{
    QtOption{"platform", "name[:options]", "Qt: the platform plug-in (xcb, wayland, offscreen)."},
    QtOption{"platformpluginpath", "path", "Qt: where to look for platform plug-ins."},
    QtOption{"platformtheme", "theme", "Qt: the platform theme."},
    QtOption{"plugin", "plugin", "Qt: an additional plug-in to load."},
    QtOption{"display", "host:screen", "Qt: the X display to use."},
    QtOption{"geometry", "geometry", "Qt: the geometry of the first window (X11)."},
    QtOption{"qwindowgeometry", "geometry", "Qt: the geometry of the first window."},
    QtOption{"qwindowicon", "icon", "Qt: the default window icon."},
    QtOption{"qwindowtitle", "title", "Qt: the title of the first window."},
    QtOption{"session", "session", "Qt: restore the application from an earlier session."},
    QtOption{"style", "style", "Qt: the widget style."},
    QtOption{"stylesheet", "file", "Qt: a style sheet for the widgets."},
    QtOption{"reverse", nullptr, "Qt: lay the windows out right to left."},
    QtOption{"widgetcount", nullptr, "Qt: report left-over widgets at the end."},
    QtOption{"qmljsdebugger", "port", "Qt: the QML debugger's settings."},
};

int refuse(const QCommandLineParser& parser, const QString& why) {
    std::fprintf(stderr, "dudiraridav: %s\n\n%s", qPrintable(why), qPrintable(parser.helpText()));
    return 2;
}

} // namespace

std::optional<int> runWithoutDisplay() {
    QCoreApplication::setApplicationName(QStringLiteral("dudiraridav"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    QCommandLineParser parser;
    // "-platform xcb" as Qt spells its options; "--funds" and "-funds" mean the same.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
    for (const QtOption& qt : kQtOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                               qt.valueName ? QString::fromLatin1(qt.valueName) : QString()));

    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(parser, QStringLiteral("unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().constFirst()));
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
