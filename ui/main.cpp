// Dudiraridav: a clock bar for the game's server ticks.

#include <QApplication>
#include <QHash>
#include <QMessageBox>

#include "platform/AlertSound.h"
#include "platform/Clock.h"
#include "platform/MenuLinksSource.h"
#include "platform/PageOpener.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "platform/StoreSession.h"
#include "platform/SystemFacts.h"
#include "platform/SystemLocale.h"
#include "platform/TerminationRequests.h"
#include "platform/TrayService.h"
#include "ui/BarTray.h"
#include "ui/CommandLine.h"
#include "ui/Unit1.h"
#include "ui/Unit3_popup.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Debugwindow.h"
#include "ui/WindowShowing.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = dudi::runWithoutDisplay(argc, argv))
        return *status;

    QApplication app(argc, argv);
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

    // The bar first, so that it is the main window; the others live as long and stay hidden.
    dudi::TForm1 bar({*clock, pages, *tray, *facts, &dudi::openSettingsStore,
                      [](const std::string& text) {
                          QMessageBox::critical(nullptr, QStringLiteral("Dudiraridav"),
                                                QString::fromStdString(text));
                      },
                      dudi::systemLocaleFacts(), dudi::loadMenuLinks()});
    dudi::Tdebug_window debugWindow(bar.debugLog());
    dudi::TForm3 popup(&sonar, bar.debugLog(), bar.settings());
    dudi::Tform4_aboutbox aboutBox(debugWindow);
    bar.setPopup(&popup);

    // The tool windows, each opened from its Tools menu entry.
    QHash<dudi::ToolWindow, QWidget*> tools;
    QObject::connect(&bar, &dudi::TForm1::toolRequested, &bar, [&tools](dudi::ToolWindow tool) {
        if (QWidget* window = tools.value(tool))
            dudi::showAndBringForward(window);
    });

    // A second start brings the bar back as a click on its tray icon does.
    QObject::connect(&instance, &dudi::SingleInstance::activationRequested, &bar,
                     [&bar] { bar.tray().Taskbarevent(dudi::TrayClick::LeftButtonUp); });

    QObject::connect(&bar, &dudi::TForm1::closed, &app, &QCoreApplication::quit);
    // The end of the desktop session and SIGTERM/SIGINT close the bar as its X button does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &bar, &QWidget::close);
    dudi::listenForTerminationRequests(&app, [&bar] { bar.close(); });

    bar.show();
    return QApplication::exec();
}
