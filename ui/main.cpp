// Dudiraridav: a clock bar for the game's server ticks.

#include <QApplication>
#include <QHash>
#include <QMessageBox>

#include "platform/AlertSound.h"
#include "platform/Autostart.h"
#include "platform/Clock.h"
#include "platform/ClockSetter.h"
#include "platform/MenuLinksSource.h"
#include "platform/PageOpener.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "platform/SntpClient.h"
#include "platform/StoreSession.h"
#include "platform/SystemFacts.h"
#include "platform/SystemLocale.h"
#include "platform/TerminationRequests.h"
#include "platform/TrayService.h"
#include "platform/UdpSntpExchange.h"
#include "platform/VersionFetch.h"
#include "ui/AccessibleWidgets.h"
#include "ui/BarTray.h"
#include "ui/CommandLine.h"
#include "ui/GuardedApplication.h"
#include "ui/Unit1.h"
#include "ui/Unit3_popup.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Cloak.h"
#include "ui/Unit4_Debugwindow.h"
#include "ui/WindowPlacer.h"
#include "ui/WindowShowing.h"
#include "ui/ap_Unit1.h"
#include "ui/fundform_unit.h"
#include "ui/optunit.h"
#include "ui/overskill_unit.h"
#include "ui/syncunit.h"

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
    dudi::installAccessibleWidgets();

    // One bar per user, decided before the bar reads the settings file.
    dudi::SingleInstance instance;
    if (const std::optional<int> status = dudi::claimOrHandOver(instance))
        return *status;

    const std::unique_ptr<dudi::Clock> clock = dudi::makeSystemClock();
    const std::unique_ptr<dudi::SystemFacts> facts = dudi::makeSystemFacts(*clock);
    const std::unique_ptr<dudi::TrayService> tray = dudi::makeSystemTray();
    dudi::DesktopPageOpener pages;
    dudi::SonarSound sonar;
    const std::unique_ptr<dudi::ClockSetter> clockSetter = dudi::makeSystemClockSetter();
    dudi::UdpSntpExchange ntpExchange(*clock, QString::fromLatin1(dudi::kSntpHost), dudi::kSntpPort,
                                      dudi::kSntpReceiveTimeoutMs);
    dudi::SntpClient ntpclient(ntpExchange, *clockSetter);
    dudi::VersionFetch versions;
    const std::unique_ptr<dudi::Autostart> autostart =
        dudi::makeSessionAutostart(QCoreApplication::applicationFilePath().toStdString());
    const dudi::LocaleFacts locale = dudi::systemLocaleFacts();
    const auto showError = [](const std::string& text) {
        QMessageBox::critical(nullptr, QStringLiteral("Dudiraridav"), QString::fromStdString(text));
    };

    // The bar first, so that it is the main window; the others live as long and stay hidden.
    dudi::TForm1 bar({*clock, pages, *tray, *facts, &dudi::openSettingsStore, showError, locale,
                      dudi::loadMenuLinks()});
    dudi::Tdebug_window debugWindow(bar.debugLog());
    dudi::TForm2 options({bar.settings(), bar.debugLog(), [&bar] { bar.arrange_bar(); }, pages,
                          versions, *autostart, dudi::desktopColourChooser(), showError});
    dudi::TForm3 popup(&sonar, bar.debugLog(), bar.settings());
    dudi::Tform4_aboutbox aboutBox(debugWindow);
    dudi::Tfundform fundForm(dudi::systemFundFormServices());
    dudi::Tapform apForm(*clock, locale);
    dudi::Tcloak_frm cloakForm(locale);
    dudi::Toverskill_frm overskillForm(locale);
    dudi::Tsyncfrm syncForm(ntpclient, locale, [&syncForm](const QString& text) {
        QMessageBox::critical(&syncForm, QApplication::applicationName(), text);
    });

    bar.setPopup(&popup);
    // The options dialog and the tool windows open clear of the bar and where the player
    // last left them.
    dudi::WindowPlacer placer([&bar] { return bar.outerRect(); });
    dudi::TClockSettings& stored = bar.settings();
    placer.manage(&options, &stored.options_pos);
    placer.manage(&apForm, &stored.apcalc_pos);
    placer.manage(&fundForm, &stored.fundparser_pos);
    placer.manage(&cloakForm, &stored.cloakcalc_pos);
    placer.manage(&overskillForm, &stored.overskill_pos);
    placer.manage(&syncForm, &stored.clocksync_pos);
    QObject::connect(&bar, &dudi::TForm1::closing, &placer, &dudi::WindowPlacer::recordOpenWindows);
    QObject::connect(&bar, &dudi::TForm1::optionsRequested, &options,
                     [&placer, &options] { placer.show(&options); });
    QObject::connect(&options, &dudi::TForm2::aboutRequested, &aboutBox,
                     [&aboutBox] { dudi::showAndBringForward(&aboutBox); });

    // The tool windows, each opened from its Tools menu entry.
    QHash<dudi::ToolWindow, QWidget*> tools;
    tools.insert(dudi::ToolWindow::AllianceFundParser, &fundForm);
    tools.insert(dudi::ToolWindow::APCalculator, &apForm);
    tools.insert(dudi::ToolWindow::CloakingCalculator, &cloakForm);
    tools.insert(dudi::ToolWindow::OverskillCalculator, &overskillForm);
    tools.insert(dudi::ToolWindow::ClockSync, &syncForm);
    QObject::connect(&bar, &dudi::TForm1::toolRequested, &bar,
                     [&tools, &placer](dudi::ToolWindow tool) {
                         if (QWidget* window = tools.value(tool))
                             placer.show(window);
                     });

    // A second start brings the bar back as a click on its tray icon does.
    QObject::connect(&instance, &dudi::SingleInstance::activationRequested, &bar,
                     [&bar] { bar.tray().Taskbarevent(dudi::TrayClick::LeftButtonUp); });

    QObject::connect(&bar, &dudi::TForm1::closed, &app, &QCoreApplication::exit);
    // The end of the desktop session and SIGTERM/SIGINT close the bar as its X button does,
    // without waiting on anyone.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &bar, &dudi::TForm1::endOnRequest);
    dudi::listenForTerminationRequests(&app, [&bar] { bar.endOnRequest(); });

    bar.show();
    return QApplication::exec();
}
