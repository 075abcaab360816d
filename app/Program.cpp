#include "app/Program.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMessageBox>
#include <QWindow>

#include <functional>
#include <memory>

#include "core/DesktopPlatform.h"
#include "platform/DesktopPageOpener.h"
#include "platform/LaunchActivation.h"
#include "platform/MenuLinksSource.h"
#include "platform/SingleInstance.h"
#include "platform/SntpClient.h"
#include "platform/SonarSound.h"
#include "platform/SystemLocale.h"
#include "platform/SystemServices.h"
#include "platform/TerminationRequests.h"
#include "platform/UdpSntpExchange.h"
#include "platform/VersionFetch.h"
#include "ui/AccessibleWidgets.h"
#include "ui/AlertPresenter.h"
#include "ui/BarHooks.h"
#include "ui/BarTray.h"
#include "ui/CaptionFit.h"
#include "ui/GuardedApplication.h"
#include "ui/Notices.h"
#include "ui/Unit1.h"
#include "ui/Unit3_popup.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Cloak.h"
#include "ui/Unit4_Debugwindow.h"
#include "ui/WindowPlacer.h"
#include "ui/WindowsOnDemand.h"
#include "ui/ap_Unit1.h"
#include "ui/fundform_unit.h"
#include "ui/optunit.h"
#include "ui/overskill_unit.h"
#include "ui/syncunit.h"

namespace dudi {

int runClockBar(GuardedApplication& app, SingleInstance& instance) {
    // Screen readers are told what the program's own widgets are before any window shows.
    installAccessibleWidgets();

    // The system's services.
    const std::unique_ptr<Clock> clock = makeSystemClock();
    const std::unique_ptr<SystemFacts> facts = makeSystemFacts(*clock);
    const std::unique_ptr<TrayService> tray = makeSystemTray();
    const std::unique_ptr<ClockSetter> clockSetter = makeSystemClockSetter();
    const std::unique_ptr<Autostart> autostart =
        makeSessionAutostart(QCoreApplication::applicationFilePath().toStdString());
    const StoreOpener openStore = settingsStoreOpener();
    DesktopPageOpener pages;
    SonarSound sonar;
    UdpSntpExchange ntpExchange(*clock, QString::fromLatin1(kSntpHost), kSntpPort,
                                kSntpReceiveTimeoutMs);
    SntpClient ntpclient(ntpExchange, *clockSetter);
    VersionFetch versions;
    const LocaleFacts locale = systemLocaleFacts();
    const std::unique_ptr<DesktopNotifier> notifier = makeDesktopNotifier();
    const bool placesWindows = platformPlacesWindows(QGuiApplication::platformName().toStdString());

    // The bar first, so that it is the main window.
    TForm1 bar({.clock = *clock,
                .pages = pages,
                .tray = *tray,
                .facts = *facts,
                .openStore = openStore,
                .locale = locale,
                .links = loadMenuLinks(),
                .showError = showErrorBox,
                .showNotice = showNotice,
                .printError = printError,
                .placesWindows = placesWindows});
    // Errors that escape an event handler, and pages no browser took, go to the bar.
    const BarHooks hooks(bar, pages);

    // The pop-up the bar shows at the ticks.
    TForm3 popup(&sonar, bar.debugLog(), bar.settings());
    if (!placesWindows)
        popup.attachToBar(&bar);
    AlertPresenter alerts(popup, notifier.get(), bar.settings(), placesWindows, bar.debugLog());
    bar.setPopup(&alerts);

    // Every window but the bar opens clear of it. The options dialog and the tool windows
    // open where the player last left them, kept in these settings; the About box and the
    // debug window for as long as the program runs.
    WindowPlacer placer([&bar] { return bar.outerRect(); });
    QObject::connect(&bar, &TForm1::closing, &placer, &WindowPlacer::recordOpenWindows);
    TClockSettings& stored = bar.settings();
    std::string aboutPlace;
    std::string debugPlace;
    const auto openPlaced = [&placer](QWidget& window, std::string& place) {
        placer.manage(&window, &place);
        placer.show(&window);
    };

    // The others are made the first time they are opened and then live as long; the debug
    // window first, as the About box that opens it needs it.
    OnDemand<Tdebug_window> debugWindow(
        [&bar] { return std::make_unique<Tdebug_window>(bar.debugLog()); });
    OnDemand<Tform4_aboutbox> aboutBox([&] {
        return std::make_unique<Tform4_aboutbox>(
            [&] { openPlaced(debugWindow.get(), debugPlace); });
    });
    OnDemand<TForm2> options([&] {
        auto dialog = std::make_unique<TForm2>(OptionsServices{
            .settings = bar.settings(),
            .log = bar.debugLog(),
            .arrangeBar = [&bar] { bar.arrange_bar(); },
            .pages = pages,
            .versions = versions,
            .autostart = *autostart,
            .chooseColour = desktopColourChooser(),
            .showError = showErrorBox,
            .testAlert = [&bar](const TClockSettings& look) { bar.testAlert(look); },
            .tray = tray.get()});
        QObject::connect(dialog.get(), &TForm2::aboutRequested, dialog.get(),
                         [&] { openPlaced(aboutBox.get(), aboutPlace); });
        return dialog;
    });
    OnDemand<Tfundform> fundForm(
        [] { return std::make_unique<Tfundform>(systemFundFormServices()); });
    OnDemand<Tapform> apForm([&] { return std::make_unique<Tapform>(*clock, locale); });
    OnDemand<Tcloak_frm> cloakForm([&] { return std::make_unique<Tcloak_frm>(locale); });
    OnDemand<Toverskill_frm> overskillForm(
        [&] { return std::make_unique<Toverskill_frm>(locale); });
    OnDemand<Tsyncfrm> syncForm([&] {
        auto window =
            std::make_unique<Tsyncfrm>(ntpclient, locale, [&syncForm](const QString& text) {
                showWindowErrorBox(&syncForm.get(), QApplication::applicationName(), text);
            });
        window->offerCorrections(bar.settings(), bar.debugLog(), [&bar] { bar.arrange_bar(); });
        return window;
    });
    // The bar's menus are seldom open too.
    for (QWidget* menu : bar.findChildren<QMenu*>())
        releaseBuffersWhenHidden({menu});

    QObject::connect(&bar, &TForm1::optionsRequested, &bar,
                     [&] { openPlaced(options.get(), stored.options_pos); });
    // The tool windows, each opened from its Tools menu entry.
    const QHash<ToolWindow, std::function<void()>> tools{
        {ToolWindow::AllianceFundParser,
         [&] { openPlaced(fundForm.get(), stored.fundparser_pos); }},
        {ToolWindow::APCalculator, [&] { openPlaced(apForm.get(), stored.apcalc_pos); }},
        {ToolWindow::CloakingCalculator,
         [&] { openPlaced(cloakForm.get(), stored.cloakcalc_pos); }},
        {ToolWindow::OverskillCalculator,
         [&] { openPlaced(overskillForm.get(), stored.overskill_pos); }},
        {ToolWindow::ClockSync, [&] { openPlaced(syncForm.get(), stored.clocksync_pos); }},
    };
    QObject::connect(&bar, &TForm1::toolRequested, &bar, [&tools](ToolWindow tool) {
        if (const auto open = tools.value(tool))
            open();
    });

    // A second start brings the bar back as a click on its tray icon does, with the focus the
    // desktop granted that start.
    QObject::connect(&instance, &SingleInstance::activationRequested, &bar,
                     [&bar](const LaunchTokens& launch) {
                         const LaunchActivation lent(launch);
                         bar.tray().Taskbarevent(TrayClick::LeftButtonUp);
                         if (QWindow* shown = bar.windowHandle())
                             lent.completed(*shown);
                     });

    QObject::connect(&bar, &TForm1::closed, &app, &QCoreApplication::exit);
    // The end of the desktop session and SIGTERM/SIGINT close the bar as its X button does,
    // without waiting on anyone.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &bar, &TForm1::endOnRequest);
    listenForTerminationRequests(&app, [&bar] { bar.endOnRequest(); });

    bar.show();
    return QApplication::exec();
}

} // namespace dudi
