// A minimal clock: one label with the local time, refreshed once a second. It is what any clock
// window costs at least, so the program's idle and start-up figures are read against it.
//
// Usage: bare_label [--title TEXT]

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QString title = QStringLiteral("bare_label");
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--title"));
    if (at >= 0 && at + 1 < args.size())
        title = args.at(at + 1);

    QLabel label(QStringLiteral("00:00:00"));
    label.setWindowTitle(title);
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, &label, [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    timer.start();
    label.show();
    return QApplication::exec();
}
