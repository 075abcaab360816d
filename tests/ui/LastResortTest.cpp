// The application's last resort, under the real event loop: an error that escapes a handler is
// logged and the program goes on, and the bar's clock keeps running after a cycle that threw.

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

#include "tests/support/BarRig.h"
#include "ui/GuardedApplication.h"
#include "ui/Unit1.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// Keeps each log entry as "location : message", so the test can compare the exact lines the
// application's last resort writes.
class ListLog final : public Logger {
public:
    QStringList lines;
    void debuglog(std::string_view location, std::string_view message) noexcept override {
        lines << QString::fromStdString(std::string(location) + " : " + std::string(message));
    }
};

// Derives from nothing and carries no message, so the last resort can report neither a type name
// nor a text for it; the test expects it logged as unknown.
struct Thrown {};

} // namespace

class LastResortTest : public QObject {
    Q_OBJECT

private slots:
    void escapedErrorIsLoggedAndTheProgramGoesOn() {
        ListLog log;
        // The log is a local, so it is set back to null below before this function returns and the
        // object is destroyed.
        GuardedApplication::setLog(&log);
        bool later = false;
        QTimer::singleShot(0, this, [] { throw std::runtime_error("handler broke"); });
        QTimer::singleShot(0, this, [] { throw ConvertError("not a time"); });
        QTimer::singleShot(0, this, [] { throw Thrown{}; });
        // Zero-delay timers fire in the order they were queued, so when this one runs all three
        // throwing handlers have already run and the loop went on past each of them.
        QTimer::singleShot(0, this, [&] { later = true; });
        QTRY_VERIFY(later);
        GuardedApplication::setLog(nullptr);
        QCOMPARE(log.lines, (QStringList{
                                "application : ERROR: std::runtime_error | handler broke",
                                "application : ERROR: ConvertError | not a time",
                                "application : ERROR: unknown | an error of no known type",
                            }));
    }

    void clockRunsOnAfterAThrowingCycle() {
        BarRig rig;
        FakeClock& clock = rig.clock;
        clock.local = localAt(12, 0, 0);
        const BarRig::Bar owner = rig.makeBar();
        TForm1& bar = *owner;
        auto* akttime = bar.findChild<QLabel*>(QStringLiteral("akttime"));
        QVERIFY(akttime);
        // The first cycle cannot read the clock; the ones after it can.
        clock.failingReads = 1;
        QTRY_COMPARE_WITH_TIMEOUT(akttime->text(), QStringLiteral("12:00:00"), 5000);
        QVERIFY(bar.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QStringList lines;
        for (const std::string& line : bar.debugLog().lines())
            lines << QString::fromStdString(line);
        QCOMPARE(
            lines.filter(QStringLiteral("application : ERROR: PlatformError | clock unreadable"))
                .size(),
            1);
    }
};

// Runs the test object under GuardedApplication instead of QTEST_MAIN's application, so errors
// escaping the handlers reach its last resort.
int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    LastResortTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LastResortTest.moc"
