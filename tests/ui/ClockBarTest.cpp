/*
 * Tests the clock bar TForm1 through a BarRig, which holds fakes for the clock, browser, tray,
 * system facts, registry and settings store, and collects notices, printed lines and error boxes.
 * The member references all point into that one rig. init resets every fake and builds a new bar,
 * so tests that seed the registry must rebuild the bar with makeBar, because stored settings are
 * read while the bar is built. Tests run a cycle by calling Timer1Timer directly against the fake
 * clock, and call arrange_bar after changing settings so the layout and colours take the new
 * values. Results are read from child widgets, emitted signals, the fakes and the bar's debug log.
 */
#include <limits>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/Alerts.h"
#include "tests/support/BarRig.h"
#include "tests/support/RecordingPopup.h"
#include "tests/support/WidgetProbes.h"
#include "ui/BarFont.h"
#include "ui/BarTray.h"
#include "ui/Unit1.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// One link of each kind and group, so that every slot of the menus is filled.
MenuLinksFile sampleLinks() {
    // Each line has four tab-separated fields: group, kind, title and address. "-" is used where a
    // group has no kinds.
    return parseMenuLinks("news\t-\tNews One\thttps://example.org/n1\n"
                          "news\t-\tNews Two\thttps://example.org/n2\n"
                          "tools\tsite\tGame\thttps://example.org/game\n"
                          "tools\tmaps\tMap\thttps://example.org/map\n"
                          "tools\tutilities\tWiki\thttps://example.org/wiki\n"
                          "alliances\t-\tAlly\thttps://example.org/ally\n");
}

} // namespace

class ClockBarTest : public QObject {
    Q_OBJECT

    BarRig m_rig;
    FakeClock& m_clock = m_rig.clock;
    RecordingPageOpener& m_pages = m_rig.pages;
    FakeTray& m_tray = m_rig.tray;
    FakeSystemFacts& m_facts = m_rig.facts;
    RegistryModel& m_registry = m_rig.registry;
    StoreScript& m_store = m_rig.store;
    std::vector<std::string>& m_notices = m_rig.notices;
    std::vector<std::string>& m_printed = m_rig.printed;
    std::function<void()>& m_onError = m_rig.onError;
    std::vector<std::string>& m_errors = m_rig.errors;
    BarRig::Bar m_bar;

    // placesWindows is the only service changed here. Passing false leads to the case where the
    // bar cannot learn its own position (see positionTheSystemCannotTellIsKeptAsStored).
    BarRig::Bar makeBar(bool placesWindows = true) {
        BarServices services = m_rig.services(sampleLinks());
        services.placesWindows = placesWindows;
        return m_rig.makeBar(std::move(services));
    }
    // Settings keys are kSettingsRoot followed by the name, and each key is paired with a value
    // name when the registry is read or written.
    static std::string key(const char* name) { return std::string(kSettingsRoot) + name; }

    template <class T = QWidget> T* child(const char* name) {
        T* found = m_bar->findChild<T*>(QString::fromLatin1(name));
        // A missing child stops the whole run and names the child, so a renamed widget does not
        // show up as a null dereference later.
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    QColor textColour(const char* label) {
        return child<QLabel>(label)->palette().color(QPalette::WindowText);
    }
    int panelX(const char* name) { return child(name)->x(); }
    QStringList logLines() {
        QStringList out;
        for (const auto& line : m_bar->debugLog().lines())
            out << QString::fromStdString(line);
        return out;
    }

private slots:
    // Every fake goes back to local noon, a zero bias, a working zone, a present browser, an empty
    // registry and store, and an available tray. This happens before the bar is built, because
    // building the bar reads them.
    void init() {
        m_clock.local = localAt(12, 0, 0);
        m_clock.bias = 0;
        m_clock.zoneFails = false;
        m_pages.opened.clear();
        m_pages.noBrowser = false;
        m_registry = RegistryModel{};
        m_store = StoreScript{};
        m_notices.clear();
        m_printed.clear();
        m_onError = nullptr;
        m_errors.clear();
        m_tray.available = true;
        m_bar = makeBar();
    }
    void cleanup() { m_bar.reset(); }

    void clockTextFitsItsLabel() {
        const QFont font = barFont();
        // On failure, the message names the font family that was actually resolved, which is what
        // decides the text width.
        QVERIFY2(QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00:00")) <=
                     kClockLabelWidth,
                 qPrintable(QFontInfo(font).family()));
        QVERIFY(QFontMetrics(barBoldFont()).horizontalAdvance(QStringLiteral("GMT:")) <= 34);
    }

    void designedWindow() {
        QCOMPARE(m_bar->windowTitle(), QStringLiteral("Korvan Clock - Dudiraridav 1.5.8"));
        QCOMPARE(m_bar->pos(), QPoint(208, 117));
        QCOMPARE(m_bar->size(), QSize(390, 15));
        QCOMPARE(text("akttime"), QStringLiteral("00:00:00"));
        QCOMPARE(child("nextbuildingtick")->toolTip(),
                 QStringLiteral("Time to next building tick"));
        QCOMPARE(child("Label2")->toolTip(), QStringLiteral("GMT(UTC) Time"));
        QCOMPARE(child("optbtn")->toolTip(), QStringLiteral("show options"));
        QCOMPARE(child("nextsbtick")->accessibleDescription(),
                 QStringLiteral("time to next Starbase tick"));
    }

    void layout_data() {
        QTest::addColumn<int>("clks");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("xs");
        // display_clks is a bit mask of panels. 63 sets bits 0 to 5, and xs gives the expected
        // left edge of each shown panel in order.
        QTest::addRow("default") << 63 << 390
                                 << QStringList{"pan_time", "pan_gmt", "pan_ap", "pan_build",
                                                "pan_plan", "pan_sb",  "optbtn"}
                                 << QList<int>{0, 43, 128, 195, 254, 313, 374};
        QTest::addRow("bits 0-12")
            << 8191 << 575 << QStringList{"pan_em",    "pan_monster", "pan_tools",  "pan_news",
                                          "pan_allys", "optbtn",      "pan_control"}
            << QList<int>{372, 431, 490, 503, 516, 531, 547};
        // With no bits set, only the options button remains; the bar is 18 pixels wide with the
        // button at x 2.
        QTest::addRow("none") << 0 << 18 << QStringList{"optbtn"} << QList<int>{2};
        // Setting every bit gives the same width and the same positions as bits 0 to 12, so higher
        // bits add nothing to the layout.
        QTest::addRow("every bit")
            << -1 << 575 << QStringList{"pan_monster", "pan_control"} << QList<int>{431, 547};
    }
    void layout() {
        QFETCH(int, clks);
        QFETCH(int, width);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, xs);
        m_bar->settings().display_clks = clks;
        m_bar->arrange_bar();
        QCOMPARE(m_bar->width(), width);
        QCOMPARE(m_bar->height(), 15);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QWidget* w = child(qPrintable(shown[i]));
            QVERIFY2(!w->isHidden(), qPrintable(shown[i]));
            QCOMPARE(w->x(), xs[i]);
        }
        if (clks == 63)
            for (const char* hidden : {"pan_em", "pan_monster", "pan_tools", "pan_control"})
                QVERIFY2(child(hidden)->isHidden(), hidden);
    }

    void cycleShowsClocksAndCountdowns() {
        // A bias of -60 puts UTC one hour behind local time. Each countdown is measured from
        // 13:24:50 UTC.
        m_clock.local = localAt(14, 24, 50); // UTC 13:24:50 at bias -60
        m_clock.bias = -60;
        m_bar->Timer1Timer();
        QCOMPARE(text("akttime"), QStringLiteral("14:24:50"));
        QCOMPARE(text("gmttime"), QStringLiteral("13:24:50"));
        QCOMPARE(text("nexttick"), QStringLiteral("00:05:10"));
        QCOMPARE(text("nextbuildingtick"), QStringLiteral("00:00:10"));
        QCOMPARE(text("nextplanettick"), QStringLiteral("01:00:10"));
        QCOMPARE(text("nextsbtick"), QStringLiteral("02:00:10"));
        QCOMPARE(text("nextemtick"), QStringLiteral("00:06:10"));
        QCOMPARE(text("nextmonstertick"), QStringLiteral("00:01:10"));
        QCOMPARE(textColour("nextbuildingtick"), QColor(255, 0, 0));
        QCOMPARE(textColour("nextplanettick"), textColour("Label1")); // far away: normal text
        QCOMPARE(textColour("nextemtick"), QColor(255, 0, 0));        // 6 min: below ten minutes

        // Ten seconds later the building tick has passed, and its countdown starts again from
        // 06:00:00 in the normal colour.
        m_clock.local = localAt(14, 25, 0);
        m_bar->Timer1Timer();
        QCOMPARE(text("nextbuildingtick"), QStringLiteral("06:00:00"));
        QCOMPARE(textColour("nextbuildingtick"), textColour("Label1"));
        // Going back in time widens the gap to the E-matter tick. At 16 minutes it is expected to
        // be olive, and at 21 minutes dark green.
        m_clock.local = localAt(14, 15, 0); // E-matter 16 min away: the second band
        m_bar->Timer1Timer();
        QCOMPARE(textColour("nextemtick"), QColor(128, 128, 0));
        m_clock.local = localAt(14, 10, 0); // 21 min: the first band
        m_bar->Timer1Timer();
        QCOMPARE(textColour("nextemtick"), QColor(0, 128, 0));
    }

    void countdownIsDrawnInItsColour() {
        m_bar->show();
        m_clock.local = localAt(13, 24, 50); // building 10 s away: red
        m_bar->Timer1Timer();
        // The label is grabbed as painted, after the cycle has set its palette to red.
        const QImage drawn = child("nextbuildingtick")->grab().toImage();
        int reddish = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // Only clearly red pixels count. More than ten of them show that the palette
                // colour actually reached the drawn digits.
                reddish += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        QVERIFY2(reddish > 10, qPrintable(QString::number(reddish)));
    }

    void oldSchemeAndCustomColours() {
        // Bit 1024 is set on top of the default panels.
        m_bar->settings().display_clks = 63 | 1024;
        m_bar->settings().red = 0x00FF0000;   // blue, as 0x00BBGGRR
        m_bar->settings().black = 0x0000FF00; // green text
        m_bar->arrange_bar();
        m_clock.local = localAt(13, 10, 0); // UTC 13:10, building in 15 min: yellow band
        m_bar->Timer1Timer();
        // At 15 minutes the countdown is expected in the colour stored as black, the same as the
        // Label3 caption. At 5 seconds it is expected in the colour stored as red.
        QCOMPARE(textColour("nextbuildingtick"), QColor(0, 255, 0));
        QCOMPARE(textColour("Label3"), QColor(0, 255, 0));
        m_clock.local = localAt(13, 24, 55);
        m_bar->Timer1Timer();
        QCOMPARE(textColour("nextbuildingtick"), QColor(0, 0, 255));
    }

    void systemColoursAndBadValuesDoNotCrash() {
        QCOMPARE(child("pan_time")->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        for (const std::uint32_t bad : {0xFFFFFFFFu, 0x12345678u, 0xFF0000FFu}) {
            auto& s = m_bar->settings();
            // Every colour, the panel mask, the popup mask and the offset get values that cannot
            // be read. After arrange_bar and a cycle, the countdown must still show eight
            // characters, hh:mm:ss.
            s.bg = s.black = s.green = s.yellow = s.red = bad;
            s.display_clks = static_cast<std::int32_t>(bad);
            s.popups_what = -5;
            s.dstoffset = "99:99:99";
            m_bar->arrange_bar();
            m_bar->Timer1Timer();
            QCOMPARE(text("nexttick").size(), 8);
        }
    }

    void unknownSystemColourIsBlack() {
        // Values with 0xFF in the top byte that the bar does not know must paint the text black,
        // never in some other colour.
        for (const std::uint32_t unknown : {0xFFFFFFFFu, 0xFF000019u, 0xFF000040u}) {
            m_bar->settings().black = unknown;
            m_bar->arrange_bar();
            QCOMPARE(textColour("Label1"), QColor(0, 0, 0));
            QCOMPARE(textColour("nexttick"), QColor(0, 0, 0));
            // ... and so stays visible on the default background.
            QVERIFY(child("pan_ap")->palette().color(QPalette::Window) != QColor(0, 0, 0));
        }
    }

    void unreadableOffsetIsLoggedEveryCycleAndIgnored() {
        m_bar->settings().dstoffset = "25:00:00";
        // An offset of 25 hours cannot be read. Each of the two cycles must log its own
        // ConvertError line.
        m_bar->Timer1Timer();
        const QString building = text("nextbuildingtick");
        m_clock.advanceSeconds(1);
        m_bar->Timer1Timer();
        const QStringList lines =
            logLines().filter(QStringLiteral("form1.timer1timer E01 : ERROR: ConvertError | "));
        QCOMPARE(lines.size(), 2);
        // At 12:00:00 UTC, with no correction applied, the building tick is 01:25:00 away.
        QCOMPARE(building, QStringLiteral("01:25:00")); // no correction
        QVERIFY(lines[0].startsWith(QStringLiteral("[12:00:00.0]: ")));
    }

    void throwingCycleStillArmsTheNext() {
        auto* timer = m_bar->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        // The timer is stopped first, so an active timer afterwards can only mean that the
        // throwing cycle armed it again.
        timer->stop();
        // Exactly one clock read fails. The cycle must pass the PlatformError on to the caller,
        // and the next cycle must read the clock normally.
        m_clock.failingReads = 1;
        QVERIFY_THROWS_EXCEPTION(PlatformError, m_bar->Timer1Timer());
        QVERIFY(timer->isActive());
        m_clock.advanceSeconds(1);
        m_bar->Timer1Timer();
        QCOMPARE(text("akttime"), QStringLiteral("12:00:01"));
        QVERIFY(timer->isActive());
    }

    void zoneFailureMeansUtcEqualsLocal() {
        m_clock.zoneFails = true;
        // The bias is set but must be ignored: when the zone cannot be read, UTC is shown equal to
        // local time and the failure is logged once.
        m_clock.bias = -60;
        m_bar->Timer1Timer();
        QCOMPARE(text("gmttime"), text("akttime"));
        QCOMPARE(logLines()
                     .filter(QStringLiteral("form1.timezonedelta : ERROR: PlatformError | "))
                     .size(),
                 1);
    }

    void translucency_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("opacity");
        QTest::addRow("off") << false << 100 << 1.0;
        // When translucency is on, opacity is the value divided by 255. A value of 300 is expected
        // to wrap to 300 - 256 = 44, and a negative value is expected to leave the bar opaque.
        QTest::addRow("128") << true << 128 << 128 / 255.0;
        QTest::addRow("300 wraps") << true << 300 << 44 / 255.0;
        QTest::addRow("negative") << true << -1 << 1.0;
    }
    void translucency() {
        QFETCH(bool, enabled);
        QFETCH(int, value);
        QFETCH(double, opacity);
        m_bar->settings().clock_alpha_en = enabled;
        m_bar->settings().clock_alpha_val = value;
        m_bar->arrange_bar();
        QVERIFY(qAbs(m_bar->windowOpacity() - opacity) < 0.01);
    }

    void clickSwitchesModesAndBack() {
        m_bar->show();
        const QPoint before = m_bar->geometry().topLeft();
        // Clicking a countdown switches to bar mode: frameless, always on top, still visible, at
        // the same corner and still 390 by 15.
        QTest::mouseClick(child("nextplanettick"), Qt::LeftButton);
        QVERIFY(m_bar->inBarMode());
        QVERIFY(m_bar->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(m_bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(m_bar->isVisible());
        QCOMPARE(m_bar->geometry().topLeft(), before);
        QCOMPARE(m_bar->size(), QSize(390, 15));

        // Clicking the GMT panel switches back. Both window flags are cleared and the corner is
        // kept.
        QTest::mouseClick(child("pan_gmt"), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!m_bar->inBarMode());
        QVERIFY(!m_bar->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!m_bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_bar->geometry().topLeft(), before);
    }

    void alwaysOnTopFreezesTheMode() {
        // With bit 8192 set, clicks must not leave the mode. The loop clicks twice, so a click
        // that toggled the mode would be caught on one of the two.
        m_bar->settings().display_clks = 63 | 8192;
        m_bar->arrange_bar();
        m_bar->show();
        for (int i = 0; i < 2; ++i) {
            m_bar->akttimeClick();
            QVERIFY(!m_bar->inBarMode());
            QVERIFY(m_bar->isTopmost());
            QVERIFY(m_bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
    }

    void minimiseAndCloseButtons() {
        // Bit 512 is set so that the two speed buttons, for minimise and close, are part of the
        // layout.
        m_bar->settings().display_clks = 63 | 512;
        m_bar->arrange_bar();
        m_bar->show();
        child<QToolButton>("SpeedButton1")->click();
        QVERIFY(m_bar->isMinimized());
        // Closing through the button must emit closed exactly once and hide the bar.
        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        child<QToolButton>("SpeedButton2")->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!m_bar->isVisible());
    }

    void menusInOrderOpenTheirPages() {
        const auto* tools = child<QMenu>("toolspopup");
        QCOMPARE(entries(tools),
                 (QStringList{"&Close Menu", "-", "Game", "-", "AP Calculator",
                              "Alliance Fund Parser", "Cloaking Calculator", "Overskill Calculator",
                              "-", "Map", "-", "Wiki", "Clock Sync"}));
        QCOMPARE(entries(child<QMenu>("newspopup")),
                 (QStringList{"&Close Menu", "-", "News One", "News Two"}));
        QCOMPARE(entries(child<QMenu>("allypopup")), (QStringList{"Close Menu", "-", "Ally"}));

        // Close Menu opens no page. m_pages.opened must therefore hold only the three links
        // triggered after it, in order.
        child<QAction>("Close1")->trigger();
        entry(child<QMenu>("newspopup"), QStringLiteral("News Two"))->trigger();
        entry(tools, QStringLiteral("Map"))->trigger();
        entry(child<QMenu>("allypopup"), QStringLiteral("Ally"))->trigger();
        QCOMPARE(m_pages.opened,
                 (std::vector<std::string>{"https://example.org/n2", "https://example.org/map",
                                           "https://example.org/ally"}));

        // Tool entries open no page; they emit toolRequested with the window they stand for, one
        // signal per entry.
        QSignalSpy tool(m_bar.get(), &TForm1::toolRequested);
        child<QAction>("ClockSync1")->trigger();
        child<QAction>("APCalculator1")->trigger();
        QCOMPARE(tool.count(), 2);
        QCOMPARE(tool[0][0].value<ToolWindow>(), ToolWindow::ClockSync);
        QCOMPARE(tool[1][0].value<ToolWindow>(), ToolWindow::APCalculator);
    }

    void pageWithoutABrowserIsTold() {
        m_pages.noBrowser = true;
        entry(child<QMenu>("allypopup"), QStringLiteral("Ally"))->trigger();
        // The fake opener still records the address when no browser takes it. The player is told
        // through one notice, and the log gets a line as well.
        QCOMPARE(m_pages.opened, std::vector<std::string>{"https://example.org/ally"});
        QCOMPARE(m_notices,
                 std::vector<std::string>{"The page https://example.org/ally could not be opened: "
                                          "no web browser took it."});
        QVERIFY(logLines().last().endsWith(
            QStringLiteral("form1.menulink : Cannot open https://example.org/ally: "
                           "no web browser took it")));
    }

    void storedSettingsShapeTheBar() {
        // state 1 starts the bar in bar mode, and display_clks 8191 gives the 575-pixel layout
        // from layout_data.
        m_registry.setInteger(key("left"), "left", 300);
        m_registry.setInteger(key("top"), "top", 200);
        m_registry.setInteger(key("state"), "state", 1);
        m_registry.setInteger(key("display_clks"), "display_clks", 8191);
        m_bar = makeBar();
        QVERIFY(m_bar->inBarMode());
        QCOMPARE(m_bar->pos(), QPoint(300, 200));
        QCOMPARE(m_bar->width(), 575);
        // Building the bar ends with "Create End" in the log. The first show then logs "First
        // Start" with the fake's local time and keeps the stored position.
        QVERIFY(logLines().last().endsWith(QStringLiteral("form1.create : Create End")));
        m_bar->show();
        QVERIFY(logLines().contains(QStringLiteral("[12:00:00.0]: form1.show : First Start")));
        QCOMPARE(m_bar->pos(), QPoint(300, 200));
    }

    void positionOnNoScreenGoesBackToTheDesignedOne_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        // A stored place off every screen falls back to the designed 208,117. The one exception is
        // a place left of every screen, which is pulled to x 0 while keeping its top.
        QTest::addRow("far away") << QPoint(5000, 5000) << QPoint(208, 117);
        QTest::addRow("left of every screen") << QPoint(-5000, 100) << QPoint(0, 100);
        QTest::addRow("below every screen") << QPoint(10, 5000) << QPoint(208, 117);
        QTest::addRow("on screen") << QPoint(400, 300) << QPoint(400, 300);
        // Edges near the integer limit must not wrap around onto a screen.
        constexpr int kMax = std::numeric_limits<int>::max();
        QTest::addRow("left at the limit") << QPoint(kMax - 10, 100) << QPoint(208, 117);
        QTest::addRow("top at the limit") << QPoint(100, kMax) << QPoint(208, 117);
        QTest::addRow("both at the limit") << QPoint(kMax, kMax) << QPoint(208, 117);
    }
    void positionOnNoScreenGoesBackToTheDesignedOne() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        m_registry.setInteger(key("left"), "left", stored.x());
        m_registry.setInteger(key("top"), "top", stored.y());
        m_bar = makeBar();
        m_bar->show();
        QCOMPARE(m_bar->pos(), shown);
    }

    void positionTheSystemCannotTellIsKeptAsStored_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("saved");
        QTest::addRow("on screen") << true << QPoint(300, 200) << QPoint(300, 200);
        // Where no screen is now, the stored place may be on a monitor of another session.
        QTest::addRow("on no screen") << true << QPoint(5000, 4000) << QPoint(5000, 4000);
        QTest::addRow("nothing stored") << false << QPoint() << QPoint(208, 117);
    }
    void positionTheSystemCannotTellIsKeptAsStored() {
        QFETCH(bool, stored);
        QFETCH(QPoint, position);
        QFETCH(QPoint, saved);
        if (stored) {
            m_registry.setInteger(key("left"), "left", position.x());
            m_registry.setInteger(key("top"), "top", position.y());
        }
        // With placesWindows false, the bar is expected to keep what was stored (or the designed
        // place when nothing was) instead of the 0,0 the platform reports after the move below.
        m_bar = makeBar(false);
        m_bar->show();
        // Where the compositor put the bar, and what the platform reads back: its corner.
        m_bar->move(0, 0);
        m_bar->close();
        QCOMPARE(m_registry.integer(key("left"), "left"), saved.x());
        QCOMPARE(m_registry.integer(key("top"), "top"), saved.y());
    }

    void positionTheSystemTellsIsSaved() {
        m_registry.setInteger(key("left"), "left", 300);
        m_registry.setInteger(key("top"), "top", 200);
        // With placesWindows true, the place the bar was moved to is what closing saves.
        m_bar = makeBar(true);
        m_bar->show();
        m_bar->move(40, 60); // the player dragged the bar
        m_bar->close();
        QCOMPARE(m_registry.integer(key("left"), "left"), 40);
        QCOMPARE(m_registry.integer(key("top"), "top"), 60);
    }

    void trayMenuShowsOptionsAndQuits() {
        QStringList texts;
        // The tray menu is filled as soon as the bar is built, before any show.
        for (const TrayMenuEntry& entry : m_tray.menu)
            texts << QString::fromStdString(entry.text);
        QCOMPARE(texts, (QStringList{QStringLiteral("Show bar"), QStringLiteral("Options\u2026"),
                                     QStringLiteral("Quit")}));

        m_bar->show();
        m_bar->settings().TNA_icon = true;
        m_bar->arrange_bar();
        // minimise must hide the bar into the tray. Entry 0 brings it back, entry 1 asks for the
        // options, and entry 2 closes the bar.
        m_bar->tray().minimise(); // into the tray
        QVERIFY(m_bar->isHidden());
        m_tray.menu[0].chosen();
        QVERIFY(m_bar->isVisible());

        QSignalSpy options(m_bar.get(), &TForm1::optionsRequested);
        m_tray.menu[1].chosen();
        QCOMPARE(options.count(), 1);

        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        m_tray.menu[2].chosen();
        QCOMPARE(closed.count(), 1);
        // Quitting from the tray saves the settings too; the unmoved bar stores its designed left
        // edge.
        QCOMPARE(m_registry.integer(key("left"), "left"), 208); // saved as the close button does
        m_bar.reset();
        // Destroying the bar must empty the tray menu.
        QVERIFY(m_tray.menu.empty()); // nothing points at a bar that is gone
    }

    void closingSavesEverySetting() {
        m_bar->settings().popuplevel = 3;
        m_bar->settings().play_sound = true;
        m_bar->close();
        QCOMPARE(m_registry.integer(key("popuplevel"), "popuplevel"), 3);
        // The sound setting is stored under the key "sound" with the value name "play_sound".
        // State 0 means the bar was not in bar mode.
        QCOMPARE(m_registry.integer(key("sound"), "play_sound"), 1);
        QCOMPARE(m_registry.integer(key("state"), "state"), 0);
        QCOMPARE(m_registry.integer(key("left"), "left"), 208);
        QCOMPARE(m_registry.text(key("dstoffset"), "dstoffset"),
                 std::optional<std::string>("00:00:00"));
        QVERIFY(m_errors.empty());
    }

    void failedSaveIsLoggedAndShown() {
        // The store's commit fails with "disk full". The close must still go ahead.
        m_store.failCommit = true;
        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        m_bar->close();
        // The reason (the store names its file in it) on a line of its own.
        QCOMPARE(m_errors,
                 std::vector<std::string>{std::string(kRegistryWriteErrorText) + "\ndisk full"});
        QVERIFY(m_printed.empty());
        QCOMPARE(
            logLines().filter(QStringLiteral("form1.close : ERROR: StoreError | disk full")).size(),
            1);
        // The close signal still comes, with status 1 for a failed save.
        QCOMPARE(closed.count(), 1); // the bar closes all the same
        QCOMPARE(closed[0][0].toInt(), 1);
    }

    void endRequestedFromOutsideNeverWaitsOnABox() {
        m_store.failCommit = true;
        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        // An end request from outside reports the same failure by printing, with a space instead
        // of a line break, and opens no box. It still ends with status 1 and the bar hidden.
        m_bar->endOnRequest();
        QVERIFY(m_errors.empty());
        QCOMPARE(m_printed,
                 std::vector<std::string>{std::string(kRegistryWriteErrorText) + " disk full"});
        QCOMPARE(logLines().filter(QStringLiteral("form1.close : ERROR: StoreError")).size(), 1);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed[0][0].toInt(), 1);
        QVERIFY(!m_bar->isVisible());
    }

    void endRequestedWhileTheBoxIsOpenEndsAtOnce() {
        m_store.failCommit = true;
        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        int closedWhileOpen = -1;
        // onError runs while the failed close reports its error. An end request at that moment
        // must emit closed before the report returns, so closedWhileOpen reads 1.
        m_onError = [&] {
            m_bar->endOnRequest();
            closedWhileOpen = static_cast<int>(closed.count());
        };
        m_bar->close();
        QCOMPARE(closedWhileOpen, 1); // the program is told to end before the box is answered
        QCOMPARE(closed[0][0].toInt(), 1);
    }

    void savedCloseEndsWithStatusZero() {
        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        // With a working store, the end request saves and ends with status 0 without printing; the
        // designed top of 117 is saved.
        m_bar->endOnRequest();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed[0][0].toInt(), 0);
        QVERIFY(m_printed.empty());
        QCOMPARE(m_registry.integer(key("top"), "top"), 117);
    }

    void incompleteLoadIsToldOnce_data() {
        QTest::addColumn<QStringList>("unread");
        QTest::addColumn<bool>("wrongType");
        QTest::addColumn<int>("copyMade"); // 1 made now, 0 made at an earlier start, -1 fails
        QTest::addColumn<bool>("told");
        QTest::addColumn<QStringList>("inNotice");
        const QStringList twoLines{"line 5: dword needs 1 to 8 hex digits",
                                   "line 9: unknown value type"};
        QTest::addRow("lines not read")
            << twoLines << false << 1 << true
            << QStringList{"line 5: dword", "line 9: unknown", "kept as /cfg/x.reg.bad."};
        QTest::addRow("wrong type") << QStringList{} << true << 1 << true
                                    << QStringList{"Reading stopped at: Invalid data type for "
                                                   "'display_clks'",
                                                   "kept as /cfg/x.reg.bad."};
        QTest::addRow("told at an earlier start")
            << twoLines << false << 0 << false << QStringList{};
        QTest::addRow("no copy") << twoLines << false << -1 << true
                                 << QStringList{"No copy of your file could be kept (read-only)"};
        QTest::addRow("everything read") << QStringList{} << false << 1 << false << QStringList{};
    }
    void incompleteLoadIsToldOnce() {
        QFETCH(QStringList, unread);
        QFETCH(bool, wrongType);
        QFETCH(int, copyMade);
        QFETCH(bool, told);
        QFETCH(QStringList, inNotice);
        for (const QString& part : unread)
            m_store.unread.push_back(part.toStdString());
        // kept names the copy of the settings file, and its flag tells whether that copy was made
        // at this start. copyFails makes making the copy fail.
        m_store.kept = KeptCopy{"/cfg/x.reg.bad", copyMade == 1};
        if (copyMade < 0)
            m_store.copyFails = "read-only";
        m_registry.setInteger(key("left"), "left", 300);
        // A text value where display_clks expects an integer makes the load incomplete even when
        // every line was read.
        if (wrongType)
            m_registry.setText(key("display_clks"), "display_clks", "8191");
        m_bar = makeBar();

        // Only left is stored, so the bar takes 300 from it and keeps the designed top of 117.
        QCOMPARE(m_bar->pos(), QPoint(300, 117)); // what did read is taken
        QCOMPARE(m_notices.size(), std::size_t{told ? 1u : 0u});
        for (const QString& text : inNotice)
            QVERIFY2(QString::fromStdString(m_notices.at(0)).contains(text), qPrintable(text));
        const bool incomplete = !unread.isEmpty() || wrongType;
        // A copy is asked for only when something was not read: one unread line or a value of the
        // wrong type is enough.
        QCOMPARE(m_store.copiesAsked, incomplete ? 1 : 0);
        for (const QString& part : unread)
            QVERIFY(logLines().contains(
                QStringLiteral("[12:00:00.0]: form1.create : Settings file ") + part));
        // When a copy exists, whether made now or earlier, the last log line names it.
        if (incomplete && copyMade >= 0)
            QVERIFY(
                logLines().last().endsWith(QStringLiteral("Settings file kept as /cfg/x.reg.bad")));
        // The first show and the cycles tell nothing more.
        m_bar->show();
        // The first show and a cycle afterwards must not add a second notice.
        m_bar->Timer1Timer();
        QCOMPARE(m_notices.size(), std::size_t{told ? 1u : 0u});
    }

    void approachingTickRaisesOnePopupPerBand() {
        RecordingPopup popup;
        m_bar->setPopup(&popup);
        // popuplevel 4 with the building tick 30 minutes away raises exactly one popup, even over
        // two cycles one second apart. It is popup 0 for the building tick, and the building alert
        // state becomes 4.
        m_bar->settings().popuplevel = 4;
        m_clock.local = localAt(12, 55, 0); // building in 30 min; planet, starbase, E-matter later
        m_bar->Timer1Timer();
        m_clock.advanceSeconds(1);
        m_bar->Timer1Timer();
        QCOMPARE(popup.calls.size(), 1u);
        QCOMPARE(popup.calls[0].text, std::string("Building Tick in:\n\r00:30:00"));
        QCOMPARE(popup.calls[0].index, 0);
        QCOMPARE(m_bar->alertStates(), (std::array<std::int32_t, 4>{4, 0, 0, 0}));

        m_bar->settings().popups_what = 0x0FF0; // building off: its state stays as it was
        // At 13:15 the building tick is ten minutes away, but with building alerts off there is no
        // popup and its state stays 4.
        m_clock.local = localAt(13, 15, 0);
        m_bar->Timer1Timer();
        QCOMPARE(popup.calls.size(), 1u);
        QCOMPARE(m_bar->alertStates()[0], 4);
    }

    void trayIconFollowsTheNearestTick() {
        m_bar->settings().TNA_icon = true;
        m_bar->arrange_bar();
        // Turning the tray icon on sets the restore tip before any cycle has run.
        QCOMPARE(m_tray.tip, std::string("Click to restore"));
        m_clock.local = localAt(13, 0, 0); // building in 25 min
        m_bar->Timer1Timer();
        QCOMPARE(m_tray.icon, TrayIcon::Green);
        // With the building tick 25 minutes away, the icon is green. The tip starts with the
        // building and planet countdowns, separated by "\n\r".
        QVERIFY(m_tray.tip.rfind("B:00:25:00\n\rP:01:25:00", 0) == 0);
        for (int i = 0; i < 3; ++i)
            m_bar->akttimeClick();
        QCOMPARE(m_tray.icons, 1);
        QCOMPARE(m_tray.mostIcons, 1);
        m_bar.reset();
        QCOMPARE(m_tray.icons, 0);
    }

    void onlyRealShowsAreLoggedAsShows() {
        m_bar->show();
        const auto shows = [this] {
            return logLines().filter(QStringLiteral("form1.show : Show Started")).size();
        };
        QCOMPARE(shows(), 1);
        // The taskbar button goes and comes back: the window is re-created, not shown.
        m_bar->settings().TNA_icon = true;
        m_bar->arrange_bar();
        // Removing and restoring the taskbar button, and a mode switch by click, must not be
        // logged as shows.
        QVERIFY(!m_bar->tray().hasTaskbarButton());
        m_bar->settings().TNA_icon = false;
        m_bar->arrange_bar();
        QVERIFY(m_bar->tray().hasTaskbarButton());
        QCOMPARE(shows(), 1);
        m_bar->akttimeClick();
        QCOMPARE(shows(), 1);
        // Hidden to the tray and brought back: a show.
        m_bar->settings().TNA_icon = true;
        m_bar->arrange_bar();
        m_bar->tray().minimise();
        // Minimising into the tray and restoring with a left click counts as a real show. Both the
        // start and the finish of that show are logged a second time.
        m_tray.click(TrayClick::LeftButtonUp);
        QVERIFY(m_bar->isVisible());
        QCOMPARE(shows(), 2);
        QCOMPARE(logLines().filter(QStringLiteral("form1.show : Show finished")).size(), 2);
    }

    void buttonsPopUpTheirMenus() {
        // The mask 8191 lays out the tools, news and alliance buttons together with their menus.
        m_bar->settings().display_clks = 8191;
        m_bar->arrange_bar();
        m_bar->show();
        const std::pair<const char*, const char*> buttons[] = {{"Tool_korvan", "toolspopup"},
                                                               {"SpeedButton5", "newspopup"},
                                                               {"SpeedButton3", "allypopup"}};
        for (const auto& [button, menu] : buttons) {
            child<QToolButton>(button)->click();
            // Each menu is waited for with QTRY_VERIFY2, since it may appear only after events are
            // processed. It is hidden again before the next button is clicked.
            QTRY_VERIFY2(child<QMenu>(menu)->isVisible(), menu);
            child<QMenu>(menu)->hide();
        }
        QSignalSpy options(m_bar.get(), &TForm1::optionsRequested);
        // The options button opens no menu; it emits optionsRequested once.
        child<QToolButton>("optbtn")->click();
        QCOMPARE(options.count(), 1);
    }
};

QTEST_MAIN(ClockBarTest)
#include "ClockBarTest.moc"
