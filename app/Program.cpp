#include "app/Program.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>

#include "platform/DesktopPageOpener.h"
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
#include "ui/BarHooks.h"
#include "ui/BarTray.h"
#include "ui/GuardedApplication.h"
#include "ui/Notices.h"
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

    // The bar first, so that it is the main window; the others live as long and stay hidden.
    TForm1 bar({.clock = *clock,
                .pages = pages,
                .tray = *tray,
                .facts = *facts,
                .openStore = openStore,
                .locale = locale,
                .links = loadMenuLinks(),
                .showError = showErrorBox,
                .showNotice = showNotice,
                .printError = printError});
    // Errors that escape an event handler, and pages no browser took, go to the bar.
    const BarHooks hooks(bar, pages);

    Tdebug_window debugWindow(bar.debugLog());
    TForm2 options({.settings = bar.settings(),
                    .log = bar.debugLog(),
                    .arrangeBar = [&bar] { bar.arrange_bar(); },
                    .pages = pages,
                    .versions = versions,
                    .autostart = *autostart,
                    .chooseColour = desktopColourChooser(),
                    .showError = showErrorBox});
    TForm3 popup(&sonar, bar.debugLog(), bar.settings());
    Tform4_aboutbox aboutBox(debugWindow);
    Tfundform fundForm(systemFundFormServices());
    Tapform apForm(*clock, locale);
    Tcloak_frm cloakForm(locale);
    Toverskill_frm overskillForm(locale);
    Tsyncfrm syncForm(ntpclient, locale, [&syncForm](const QString& text) {
        QMessageBox::critical(&syncForm, QApplication::applicationName(), text);
    });

    bar.setPopup(&popup);
    // The options dialog and the tool windows open clear of the bar and where the player last
    // left them.
    WindowPlacer placer([&bar] { return bar.outerRect(); });
    TClockSettings& stored = bar.settings();
    placer.manage(&options, &stored.options_pos);
    placer.manage(&apForm, &stored.apcalc_pos);
    placer.manage(&fundForm, &stored.fundparser_pos);
    placer.manage(&cloakForm, &stored.cloakcalc_pos);
    placer.manage(&overskillForm, &stored.overskill_pos);
    placer.manage(&syncForm, &stored.clocksync_pos);
    QObject::connect(&bar, &TForm1::closing, &placer, &WindowPlacer::recordOpenWindows);
    QObject::connect(&bar, &TForm1::optionsRequested, &options,
                     [&placer, &options] { placer.show(&options); });
    QObject::connect(&options, &TForm2::aboutRequested, &aboutBox,
                     [&aboutBox] { showAndBringForward(&aboutBox); });

    // The tool windows, each opened from its Tools menu entry.
    QHash<ToolWindow, QWidget*> tools;
    tools.insert(ToolWindow::AllianceFundParser, &fundForm);
    tools.insert(ToolWindow::APCalculator, &apForm);
    tools.insert(ToolWindow::CloakingCalculator, &cloakForm);
    tools.insert(ToolWindow::OverskillCalculator, &overskillForm);
    tools.insert(ToolWindow::ClockSync, &syncForm);
    QObject::connect(&bar, &TForm1::toolRequested, &bar, [&tools, &placer](ToolWindow tool) {
        if (QWidget* window = tools.value(tool))
            placer.show(window);
    });

    // A second start brings the bar back as a click on its tray icon does.
    QObject::connect(&instance, &SingleInstance::activationRequested, &bar,
                     [&bar] { bar.tray().Taskbarevent(TrayClick::LeftButtonUp); });

    QObject::connect(&bar, &TForm1::closed, &app, &QCoreApplication::exit);
    // The end of the desktop session and SIGTERM/SIGINT close the bar as its X button does,
    // without waiting on anyone.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &bar, &TForm1::endOnRequest);
    listenForTerminationRequests(&app, [&bar] { bar.endOnRequest(); });

    bar.show();
    return QApplication::exec();
}

} // namespace dudi
