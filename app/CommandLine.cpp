#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <array>
#include <clocale>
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

// The program's options and Qt's, as the parser knows them.
struct ProgramOptions {
    ProgramOptions() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        // "-platform xcb" as Qt spells its options; "--funds" and "-funds" mean the same.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("A clock bar with countdowns to the game's server ticks."));
        parser.addOption(funds);
        parser.addOption(byAmount);
        for (const QtOption& qt : kQtOptions)
            parser.addOption(QCommandLineOption(
                QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                qt.valueName ? QString::fromLatin1(qt.valueName) : QString()));
    }

    // Whether the arguments read, take no positional argument and ask for the fund table and
    // for nothing that comes before it (help, the version).
    bool asksForFundsAlone(const QStringList& arguments) {
        return parser.parse(arguments) && parser.positionalArguments().isEmpty() &&
               !parser.isSet(help) && !parser.isSet(QStringLiteral("help-all")) &&
               !parser.isSet(version) && parser.isSet(funds);
    }

    QCommandLineParser parser;
    const QCommandLineOption help;
    const QCommandLineOption version;
    const QCommandLineOption funds{
        QStringLiteral("funds"),
        QStringLiteral("Print each member's net payment in the alliance-funds CSV file <file> as "
                       "CSV (member,net), sorted by name, and exit. Damaged lines are reported "
                       "on standard error."),
        QStringLiteral("file")};
    const QCommandLineOption byAmount{
        QStringLiteral("by-amount"),
        QStringLiteral("With --funds: the largest payer first, equal amounts by name descending.")};
};

} // namespace

std::optional<int> runFundCommand(int argc, char* argv[]) {
    // As the application object would read them on this system.
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    ProgramOptions options;
    if (!options.asksForFundsAlone(arguments))
        return std::nullopt;
    // The system's messages (why a file cannot be read) in the user's language, as the
    // application object would have set it.
    std::setlocale(LC_ALL, "");
    return printFundTable(options.parser.value(options.funds),
                          options.parser.isSet(options.byAmount), stdout, stderr);
}

std::optional<int> runWithoutDisplay() {
    QCoreApplication::setApplicationName(QStringLiteral("dudiraridav"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    ProgramOptions options;
    QCommandLineParser& parser = options.parser;
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(parser, QStringLiteral("unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(options.help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(options.version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (parser.isSet(options.byAmount)) {
        std::fputs("dudiraridav: --by-amount goes with --funds <file>\n", stderr);
        return 2;
    }
    return std::nullopt;
}

} // namespace dudi
