// Where a dialog or tool window opens, against the bar at several places of a screen, and the
// text its place is kept as.

#include <QTest>
#include <QWidget>

#include "ui/WindowPlacement.h"
#include "ui/WindowPlacer.h"

using namespace dudi;

Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

const QRect kScreen(0, 0, 1280, 1024);
// The options dialog with a caption of 20 pixels and sides of 1.
const QSize kOptions(346, 478);
const QPoint kOptionsDesigned(205, 103);
// The default bar in window mode at its designed place, and in bar mode.
const QRect kBarDesigned(208, 117, 392, 37);

PlacementRequest request(QRect bar, QList<QRect> taken = {},
                         std::optional<QPoint> stored = std::nullopt) {
    PlacementRequest r;
    r.outer = kOptions;
    r.designed = kOptionsDesigned;
    r.stored = stored;
    r.bar = bar;
    r.screen = kScreen;
    r.screens = {kScreen};
    r.taken = std::move(taken);
    return r;
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void clearOfTheBarOnItsScreen_data() {
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QPoint>("expected");
        // The designed place covers the designed bar: the dialog goes just below it.
        QTest::newRow("bar at its designed place") << kBarDesigned << QPoint(208, 158);
        QTest::newRow("bar at the top left") << QRect(0, 0, 392, 37) << QPoint(205, 103);
        QTest::newRow("bar in the centre") << QRect(444, 494, 392, 37) << QPoint(444, 535);
        QTest::newRow("bar on the bottom edge") << QRect(444, 1004, 392, 20) << QPoint(205, 103);
        QTest::newRow("bar mode on top, under the designed place")
            << QRect(150, 300, 392, 15) << QPoint(150, 319);
        QTest::newRow("bar mode on the bottom edge under the designed place")
            << QRect(150, 560, 392, 15) << QPoint(150, 78);
    }
    void clearOfTheBarOnItsScreen() {
        QFETCH(QRect, bar);
        QFETCH(QPoint, expected);
        const QPoint at = placeWindow(request(bar));
        QCOMPARE(at, expected);
        QVERIFY(!QRect(at, kOptions).intersects(bar));
        QVERIFY(kScreen.contains(QRect(at, kOptions)));
    }

    void notOnTopOfAnotherOpenWindow() {
        // The first window takes the place below the bar; the next goes beside it.
        const QRect first(QPoint(208, 158), kOptions);
        const QPoint second = placeWindow(request(kBarDesigned, {first}));
        QVERIFY(!QRect(second, kOptions).intersects(first));
        QVERIFY(!QRect(second, kOptions).intersects(kBarDesigned));
        // A screen full of windows: stepped off the one at the same corner, still clear of
        // the bar.
        QList<QRect> full;
        for (int x = 0; x < 1280; x += 200)
            for (int y = 160; y < 1024; y += 200)
                full << QRect(QPoint(x, y), kOptions);
        full << QRect(QPoint(208, 158), kOptions);
        const QPoint crowded = placeWindow(request(kBarDesigned, full));
        QVERIFY(!QRect(crowded, kOptions).intersects(kBarDesigned));
        for (const QRect& other : full)
            QVERIFY(other.topLeft() != crowded);
    }

    void onTheBarsScreen() {
        PlacementRequest r = request(QRect(1500, 100, 392, 37));
        r.screen = QRect(1280, 0, 1920, 1080);
        r.screens = {kScreen, r.screen};
        const QPoint at = placeWindow(r);
        QVERIFY(r.screen.contains(QRect(at, kOptions)));
        // The designed place counts from the screen's corner; there it meets the bar.
        QCOMPARE(at, QPoint(1500, 141));
    }

    void storedPlaceIsKeptWhileItShows_data() {
        QTest::addColumn<std::optional<QPoint>>("stored");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("where the player left it")
            << std::optional(QPoint(700, 300)) << QPoint(700, 300);
        // The player's choice, even over the bar.
        QTest::newRow("over the bar") << std::optional(QPoint(210, 120)) << QPoint(210, 120);
        QTest::newRow("on a screen that is gone")
            << std::optional(QPoint(3000, 300)) << QPoint(208, 158);
        QTest::newRow("only its corner off the left edge")
            << std::optional(QPoint(-30, 300)) << QPoint(-30, 300);
        QTest::newRow("caption above the screen")
            << std::optional(QPoint(500, -15)) << QPoint(208, 158);
    }
    void storedPlaceIsKeptWhileItShows() {
        QFETCH(std::optional<QPoint>, stored);
        QFETCH(QPoint, expected);
        QCOMPARE(placeWindow(request(kBarDesigned, {}, stored)), expected);
    }

    void placerOpensClearOfTheBarAndKeepsWhereThePlayerLeftIt() {
        // The offscreen screen is 800 x 600; the bar stands where a designed window would go.
        const QRect bar(100, 100, 392, 37);
        // The settings outlive the windows, as in the program.
        std::string stored;
        std::string otherStored;
        WindowPlacer placer([&] { return bar; });
        QWidget window(nullptr, Qt::Tool);
        window.resize(200, 100);
        window.move(110, 110);
        placer.manage(&window, &stored);

        placer.show(&window);
        QVERIFY(window.isVisible());
        QVERIFY(!window.frameGeometry().intersects(bar));
        const QPoint placed = window.pos();
        window.hide();
        QCOMPARE(stored, std::string()); // not moved: placed anew next time

        placer.show(&window);
        QCOMPARE(window.pos(), placed);
        window.move(500, 400);
        window.hide();
        QCOMPARE(stored, std::string("500,400"));
        placer.show(&window);
        QCOMPARE(window.pos(), QPoint(500, 400));

        // Still open when the program ends: recorded before the save.
        window.move(450, 420);
        placer.recordOpenWindows();
        QCOMPARE(stored, std::string("450,420"));

        // A second window does not open on top of the first.
        QWidget other(nullptr, Qt::Tool);
        other.resize(200, 100);
        other.move(450, 420);
        placer.manage(&other, &otherStored);
        placer.show(&other);
        QVERIFY(!other.frameGeometry().intersects(window.frameGeometry()));
        QVERIFY(!other.frameGeometry().intersects(bar));
    }

    void positionTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QPoint>>("position");
        QTest::newRow("plain") << "412,300" << std::optional(QPoint(412, 300));
        QTest::newRow("negative") << "-1280,-5" << std::optional(QPoint(-1280, -5));
        QTest::newRow("empty") << "" << std::optional<QPoint>();
        QTest::newRow("one number") << "412" << std::optional<QPoint>();
        QTest::newRow("three numbers") << "1,2,3" << std::optional<QPoint>();
        QTest::newRow("blanks") << " 1, 2" << std::optional<QPoint>();
        QTest::newRow("words") << "left,top" << std::optional<QPoint>();
        QTest::newRow("beyond an int") << "99999999999,0" << std::optional<QPoint>();
        QTest::newRow("beyond any desktop") << "0,2000000" << std::optional<QPoint>();
    }
    void positionTexts() {
        QFETCH(QString, text);
        QFETCH(std::optional<QPoint>, position);
        QCOMPARE(positionFromText(text.toStdString()), position);
        if (position)
            QCOMPARE(QString::fromStdString(positionText(*position)), text);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
