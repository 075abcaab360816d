// Keeps listeners for the given accessibility events registered with the AT-SPI registry for
// as long as it runs. The registry forgets a listener when its connection closes, and a
// program sends only the events somebody listens to; the end-to-end tests read the events
// themselves with gdbus monitor.
//   a11y_listener BUS_ADDRESS EVENT...

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: a11y_listener BUS_ADDRESS EVENT...\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args[1], QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "a11y_listener: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    for (const QString& event : args.mid(2)) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        call << event << QStringList() << QString();
        const QDBusMessage reply = bus.call(call);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "a11y_listener: %s: %s\n", qPrintable(event),
                         qPrintable(reply.errorMessage()));
            return 1;
        }
    }
    std::printf("registered\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
