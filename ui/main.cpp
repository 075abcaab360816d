// Dudiraridav: a clock bar for the game's server ticks.

#include <QApplication>
#include <QHash>
#include <QMenu>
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
#include "ui/BarTray.h"
#include "ui/CommandLine.h"
#include "ui/GuardedApplication.h"
#include "ui/Unit1.h"
#include "ui/Unit3_popup.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Cloak.h"
#include "ui/Unit4_Debugwindow.h"
#include "ui/WindowsOnDemand.h"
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

    // The bar first, so that it is the main window, and the pop-up it shows at the ticks.
    dudi::TForm1 bar({*clock, pages, *tray, *facts, &dudi::openSettingsStore, showError, locale,
                      dudi::loadMenuLinks()});
    dudi::TForm3 popup(&sonar, bar.debugLog(), bar.settings());
    bar.setPopup(&popup);

    // The others are made the first time they are opened and then live as long; the debug
    // window first, as the About box that opens it needs it.
    dudi::OnDemand<dudi::Tdebug_window> debugWindow(
        [&bar] { return std::make_unique<dudi::Tdebug_window>(bar.debugLog()); });
    dudi::OnDemand<dudi::Tform4_aboutbox> aboutBox(
        [&debugWindow] { return std::make_unique<dudi::Tform4_aboutbox>(debugWindow.get()); });
    dudi::OnDemand<dudi::TForm2> options([&] {
        auto dialog = std::make_unique<dudi::TForm2>(dudi::OptionsServices{
            bar.settings(), bar.debugLog(), [&bar] { bar.arrange_bar(); }, pages, versions,
            *autostart, dudi::desktopColourChooser(), showError});
        QObject::connect(dialog.get(), &dudi::TForm2::aboutRequested, dialog.get(),
                         [&aboutBox] { aboutBox.open(); });
        return dialog;
    });
    dudi::OnDemand<dudi::Tfundform> fundForm(
        [] { return std::make_unique<dudi::Tfundform>(dudi::systemFundFormServices()); });
    dudi::OnDemand<dudi::Tapform> apForm(
        [&] { return std::make_unique<dudi::Tapform>(*clock, locale); });
    dudi::OnDemand<dudi::Tcloak_frm> cloakForm(
        [&] { return std::make_unique<dudi::Tcloak_frm>(locale); });
    dudi::OnDemand<dudi::Toverskill_frm> overskillForm(
        [&] { return std::make_unique<dudi::Toverskill_frm>(locale); });
    dudi::OnDemand<dudi::Tsyncfrm> syncForm([&] {
        return std::make_unique<dudi::Tsyncfrm>(
            ntpclient, locale, [&syncForm](const QString& text) {
                QMessageBox::critical(&syncForm.get(), QApplication::applicationName(), text);
            });
    });

    // The bar's menus are seldom open too.
    for (QWidget* menu : bar.findChildren<QMenu*>())
        dudi::releaseBuffersWhenHidden({menu});

    QObject::connect(&bar, &dudi::TForm1::optionsRequested, &bar, [&options] { options.open(); });
    // The tool windows, each opened from its Tools menu entry.
    const QHash<dudi::ToolWindow, std::function<void()>> tools{
        {dudi::ToolWindow::AllianceFundParser, [&fundForm] { fundForm.open(); }},
        {dudi::ToolWindow::APCalculator, [&apForm] { apForm.open(); }},
        {dudi::ToolWindow::CloakingCalculator, [&cloakForm] { cloakForm.open(); }},
        {dudi::ToolWindow::OverskillCalculator, [&overskillForm] { overskillForm.open(); }},
        {dudi::ToolWindow::ClockSync, [&syncForm] { syncForm.open(); }},
    };
    QObject::connect(&bar, &dudi::TForm1::toolRequested, &bar, [&tools](dudi::ToolWindow tool) {
        if (const auto open = tools.value(tool))
            open();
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
