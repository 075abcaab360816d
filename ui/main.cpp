// Dudiraridav: a clock bar for the game's server ticks.

#include <QApplication>

#include "platform/Clock.h"
#include "platform/MenuLinksSource.h"
#include "platform/PageOpener.h"
#include "platform/SystemLocale.h"
#include "platform/TerminationRequests.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dudiraridav"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    // The bar alone decides when the program ends: hidden in the tray it is still running.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::unique_ptr<dudi::Clock> clock = dudi::makeSystemClock();
    dudi::DesktopPageOpener pages;
    dudi::TForm1 bar({*clock, pages, dudi::systemLocaleFacts(), dudi::loadMenuLinks()});

    QObject::connect(&bar, &dudi::TForm1::closed, &app, &QCoreApplication::quit);
    // The end of the desktop session and SIGTERM/SIGINT close the bar as its X button does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &bar, &QWidget::close);
    dudi::listenForTerminationRequests(&app, [&bar] { bar.close(); });

    bar.show();
    return QApplication::exec();
}
