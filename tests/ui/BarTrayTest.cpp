/*
 * Checks how BarTray moves a bar widget between a tray icon and the taskbar according to the
 * TNA_icon setting, against a FakeTray and a logger that records each line. Each test builds a Rig
 * and calls TNA_repaint to set up the icon. It then feeds update with countdown texts and the
 * nearest alarm in seconds, and simulates tray clicks. The tests fix the order of calls on the
 * tray, the colour and tip chosen from those values, and what survives a taskbar switch. They also
 * check that a missing or refusing tray is logged once and leaves the taskbar button in place, and
 * the last test probes the real tray service on the offscreen platform.
 */
#include <algorithm>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "core/TimeBase.h"
#include "platform/SystemServices.h"
#include "tests/support/FakeTray.h"
#include "ui/BarTray.h"
#include "ui/BarWindow.h"

using namespace dudi;
using dudi::fakes::FakeTray;

// Registers TrayIcon with the meta-type system so it can be a QTest data column read with QFETCH.
Q_DECLARE_METATYPE(dudi::TrayIcon)

namespace {

// Keeps every logged location and message, so tests can check both the number of lines and their
// exact text.
class FakeLog final : public Logger {
public:
    std::vector<std::pair<std::string, std::string>> lines;
    void debuglog(std::string_view location, std::string_view message) noexcept override {
        lines.emplace_back(location, message);
    }
};

// The bar's flags in bar mode; the tests compare the non-type bits against these after each tray
// change.
constexpr Qt::WindowFlags kBarModeFlags =
    Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// Declaration order matters: bar exists before the BarWindow built on it, and barTray, declared
// last, is destroyed first, while the tray, log and settings it was given still exist.
struct Rig {
    TClockSettings settings;
    FakeTray tray;
    FakeLog log;
    QWidget bar{nullptr, kBarModeFlags};
    BarWindow window{bar};
    std::unique_ptr<BarTray> barTray;

    // The bar is placed and shown before BarTray is made, so the tray starts from a visible
    // window; passing trayAvailable false simulates a desktop with no notification area.
    explicit Rig(bool tnaIcon, bool trayAvailable = true) {
        settings.TNA_icon = tnaIcon;
        tray.available = trayAvailable;
        bar.setGeometry(208, 117, 390, 15);
        bar.show();
        barTray = std::make_unique<BarTray>(window, tray, log, settings);
    }

    // Masks off the window type, leaving only hints such as frameless and stays-on-top, so they
    // can be compared apart from any type change.
    Qt::WindowFlags flagsBesideType() const { return bar.windowFlags() & ~Qt::WindowType_Mask; }
};

// Takes seconds, building first, and multiplies them to milliseconds for timetext, so 1500 becomes
// 00:25:00; the building text comes first, which is why tips start with "B:" and texts[0].
TrayCountdowns countdownsOf(int b, int p, int s, int e) {
    return {timetext(b * 1000LL), timetext(p * 1000LL), timetext(s * 1000LL), timetext(e * 1000LL)};
}

} // namespace

// Slots are declared here and defined below, one for each behaviour of BarTray that is checked.
class BarTrayTest : public QObject {
    Q_OBJECT

private slots:
    void repaintFollowsTheSetting_data();
    void repaintFollowsTheSetting();
    void switchingTheSettingAddsAndRemoves();
    void updateChoosesIconAndTip_data();
    void updateChoosesIconAndTip();
    void updateDoesNothingWithoutTheSetting();
    void oneIconAfterRepeatedRepaints();
    void rightClickHidesLeftClickRestores();
    void leftClickRestoresAMinimisedBar();
    void otherMouseActionsChangeNothing();
    void taskbarSwitchKeepsTheWindow_data();
    void taskbarSwitchKeepsTheWindow();
    void minimiseButton_data();
    void minimiseButton();
    void withoutNotificationAreaKeepsTheButton();
    void trayThatTurnsUpGetsTheIconAtTheNextCycle();
    void refusedIconKeepsTheButton();
    void destructionRemovesTheIcon();
    void systemTrayOffscreen();
};

void BarTrayTest::repaintFollowsTheSetting_data() {
    QTest::addColumn<bool>("tnaIcon");
    QTest::addRow("on") << true;
    QTest::addRow("off") << false;
}

// TNA_repaint first removes any icon; with the setting on it then adds exactly one, with the
// registration tip and the application picture, and drops the taskbar button; with the setting off
// the remove is the only call. Either way the bar stays visible, keeps its flags and nothing is
// logged.
void BarTrayTest::repaintFollowsTheSetting() {
    QFETCH(bool, tnaIcon);
    Rig rig(tnaIcon);
    rig.barTray->TNA_repaint();

    QVERIFY(!rig.tray.calls.empty());
    QCOMPARE(rig.tray.calls.front().what, std::string("remove"));
    QCOMPARE(rig.tray.isRegistered(), tnaIcon);
    QCOMPARE(rig.barTray->hasTaskbarButton(), !tnaIcon);
    if (tnaIcon) {
        QCOMPARE(rig.tray.calls.size(), std::size_t{2});
        QCOMPARE(rig.tray.calls[1].what, std::string("add"));
        QCOMPARE(rig.tray.tip, std::string(kRegistrationTip));
        QCOMPARE(rig.tray.icon, TrayIcon::Application);
    } else {
        QCOMPARE(rig.tray.calls.size(), std::size_t{1});
    }
    QVERIFY(rig.bar.isVisible());
    QCOMPARE(rig.flagsBesideType(), kBarModeFlags & ~Qt::WindowType_Mask);
    QVERIFY(rig.log.lines.empty());
}

// Turning the setting off and repainting must bring back the exact bar-mode flags, not just some
// window that has a taskbar button.
void BarTrayTest::switchingTheSettingAddsAndRemoves() {
    Rig rig(true);
    rig.barTray->TNA_repaint();
    QVERIFY(rig.tray.isRegistered());
    QVERIFY(!rig.barTray->hasTaskbarButton());

    rig.settings.TNA_icon = false;
    rig.barTray->TNA_repaint();
    QVERIFY(!rig.tray.isRegistered());
    QVERIFY(rig.barTray->hasTaskbarButton());
    QCOMPARE(rig.bar.windowFlags(), kBarModeFlags);

    rig.settings.TNA_icon = true;
    rig.barTray->TNA_repaint();
    QVERIFY(rig.tray.isRegistered());
    QCOMPARE(rig.tray.tip, std::string(kRegistrationTip));
    QVERIFY(!rig.barTray->hasTaskbarButton());
    QVERIFY(rig.bar.isVisible());
}

void BarTrayTest::updateChoosesIconAndTip_data() {
    QTest::addColumn<int>("building");
    QTest::addColumn<int>("nearest");
    QTest::addColumn<TrayIcon>("icon");
    // The nearest alarm comes in computed over the displayed panels only, so a hidden
    // building panel close to its tick shows in the tip but not in the colour.
    QTest::addRow("green at 1500") << 1500 << 1500 << TrayIcon::Green;
    // Sample points: 1500 s is green, 1200 olive, 600 red, and 1801 shows the application picture
    // again.
    QTest::addRow("olive at 1200") << 1200 << 1200 << TrayIcon::Olive;
    QTest::addRow("red at 600") << 600 << 600 << TrayIcon::Red;
    QTest::addRow("application at 1801") << 1801 << 1801 << TrayIcon::Application;
    // The building text says 300 s but the nearest displayed alarm is 7200 s, and the colour
    // follows the nearest alarm.
    QTest::addRow("hidden building at 300") << 300 << 7200 << TrayIcon::Application;
    // With no panel displayed, nearest is kNoAlarmSeconds and the picture is the application one.
    QTest::addRow("no panel displayed") << 60 << kNoAlarmSeconds << TrayIcon::Application;
}

void BarTrayTest::updateChoosesIconAndTip() {
    QFETCH(int, building);
    QFETCH(int, nearest);
    QFETCH(TrayIcon, icon);
    Rig rig(true);
    rig.barTray->TNA_repaint();

    // Building changes per row; the other three countdowns are fixed and far away.
    const TrayCountdowns texts = countdownsOf(building, 9000, 10000, 11000);
    rig.barTray->update(texts, nearest);

    // update changes the existing icon rather than adding one, so exactly one stays registered.
    QCOMPARE(rig.tray.calls.back().what, std::string("change"));
    QCOMPARE(rig.tray.icon, icon);
    QCOMPARE(rig.tray.tip, trayTip(texts));
    // The tip must start with the building line followed by \n\r, in that order.
    QVERIFY(rig.tray.tip.rfind("B:" + texts[0] + "\n\r", 0) == 0);
    QCOMPARE(rig.tray.icons, 1);
    QVERIFY(rig.log.lines.empty());
}

// Without the setting, update makes no tray call and leaves no alarm image chosen.
void BarTrayTest::updateDoesNothingWithoutTheSetting() {
    Rig rig(false);
    rig.barTray->TNA_repaint();
    const std::size_t before = rig.tray.calls.size();
    rig.barTray->update(countdownsOf(500, 600, 700, 800), 500);
    QCOMPARE(rig.tray.calls.size(), before);
    QVERIFY(!rig.barTray->iconChoice().alarmImage.has_value());
}

void BarTrayTest::oneIconAfterRepeatedRepaints() {
    Rig rig(true);
    rig.barTray->TNA_repaint();
    // Each round hides the icon twice and repaints twice around a flag change; all this repetition
    // must not leave extra icons behind.
    for (int toggle = 0; toggle < 3; ++toggle) {
        // A mode switch: the icon goes, the window flags change, the tray presence returns.
        rig.barTray->hideTNAicon();
        rig.bar.setWindowFlags(toggle % 2 == 0 ? Qt::Window : kBarModeFlags);
        rig.bar.show();
        rig.barTray->hideTNAicon();
        rig.barTray->TNA_repaint();
        rig.barTray->TNA_repaint();
        rig.barTray->update(countdownsOf(1000, 2000, 3000, 4000), 1000);
    }
    // mostIcons must be 1 across all the toggles as well; 1000 s nearest gives olive, like the
    // 1200 sample.
    QCOMPARE(rig.tray.mostIcons, 1);
    QCOMPARE(rig.tray.icons, 1);
    QCOMPARE(rig.tray.icon, TrayIcon::Olive);
    QVERIFY(!rig.barTray->hasTaskbarButton());

    // Clicks still reach the bar after the toggles.
    rig.tray.click(TrayClick::RightButtonUp);
    QVERIFY(!rig.bar.isVisible());
    rig.tray.click(TrayClick::LeftButtonUp);
    QVERIFY(rig.bar.isVisible());
}

void BarTrayTest::rightClickHidesLeftClickRestores() {
    Rig rig(true);
    rig.barTray->TNA_repaint();

    // A right click hides the bar but keeps the icon registered, so the icon can bring the bar
    // back.
    rig.tray.click(TrayClick::RightButtonUp);
    QVERIFY(!rig.bar.isVisible());
    QVERIFY(rig.tray.isRegistered());

    rig.tray.click(TrayClick::LeftButtonUp);
    QVERIFY(rig.bar.isVisible());
    QVERIFY(!rig.barTray->hasTaskbarButton());
    // A left click also activates the bar, not only shows it.
    QVERIFY(QTest::qWaitForWindowActive(&rig.bar));
    QCOMPARE(QApplication::activeWindow(), &rig.bar);
    QVERIFY(rig.log.lines.empty());
}

void BarTrayTest::leftClickRestoresAMinimisedBar() {
    Rig rig(true);
    rig.barTray->TNA_repaint();
    rig.bar.showMinimized();
    QVERIFY(rig.bar.isMinimized());

    // A minimised bar comes back to normal, still without a taskbar button.
    rig.tray.click(TrayClick::LeftButtonUp);
    QVERIFY(!rig.bar.isMinimized());
    QVERIFY(rig.bar.isVisible());
    QVERIFY(!rig.barTray->hasTaskbarButton());
}

void BarTrayTest::otherMouseActionsChangeNothing() {
    Rig rig(true);
    rig.barTray->TNA_repaint();
    rig.bar.hide();
    // TrayClick::Other leaves the bar as it was, hidden or shown.
    rig.tray.click(TrayClick::Other);
    QVERIFY(!rig.bar.isVisible());
    rig.bar.show();
    rig.tray.click(TrayClick::Other);
    QVERIFY(rig.bar.isVisible());
}

void BarTrayTest::taskbarSwitchKeepsTheWindow_data() {
    QTest::addColumn<Qt::WindowFlags>("flags");
    QTest::addColumn<bool>("shown");
    QTest::addRow("bar mode, shown") << kBarModeFlags << true;
    QTest::addRow("bar mode, hidden") << kBarModeFlags << false;
    // The rows cover shown and hidden bars and window types other than bar mode.
    QTest::addRow("dialog window, shown")
        << (Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) << true;
    QTest::addRow("plain window, hidden") << Qt::WindowFlags(Qt::Window) << false;
}

void BarTrayTest::taskbarSwitchKeepsTheWindow() {
    QFETCH(Qt::WindowFlags, flags);
    QFETCH(bool, shown);
    Rig rig(true);
    rig.bar.setWindowFlags(flags);
    rig.bar.setVisible(shown);
    // Qt completes a bare window type with its default hints; those are what must survive.
    const Qt::WindowFlags before = rig.bar.windowFlags();
    QCOMPARE(before & Qt::WindowType_Mask, flags & Qt::WindowType_Mask);
    const QPoint position = rig.bar.pos();
    QVERIFY(rig.bar.testAttribute(Qt::WA_QuitOnClose));

    // Hiding from the taskbar swaps only the window type to Tool; since setWindowFlags hides a
    // QWidget, the hints, visibility, position and WA_QuitOnClose are all checked to survive it.
    rig.barTray->set_visible_in_taskbar(false);
    QCOMPARE(rig.bar.windowFlags() & Qt::WindowType_Mask, Qt::WindowFlags(Qt::Tool));
    QCOMPARE(rig.flagsBesideType(), before & ~Qt::WindowType_Mask);
    QCOMPARE(rig.bar.isVisible(), shown);
    QVERIFY(rig.bar.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(rig.bar.pos(), position);

    rig.barTray->set_visible_in_taskbar(true);
    // Going back restores the flags exactly as before, including the hints Qt filled in.
    QCOMPARE(rig.bar.windowFlags(), before);
    QCOMPARE(rig.bar.isVisible(), shown);
    QVERIFY(rig.bar.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(rig.bar.pos(), position);
    QVERIFY(rig.log.lines.empty());
}

void BarTrayTest::minimiseButton_data() {
    QTest::addColumn<bool>("tnaIcon");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("intoTray");
    QTest::addRow("tray mode") << true << true << true;
    QTest::addRow("tray mode without notification area") << true << false << false;
    QTest::addRow("taskbar mode") << false << true << false;
}

// Minimise goes into the tray, hiding the bar, only with the setting on and a tray available;
// otherwise it is an ordinary minimise that keeps the taskbar button.
void BarTrayTest::minimiseButton() {
    QFETCH(bool, tnaIcon);
    QFETCH(bool, trayAvailable);
    QFETCH(bool, intoTray);
    Rig rig(tnaIcon, trayAvailable);
    rig.barTray->TNA_repaint();

    rig.barTray->minimise();
    QCOMPARE(rig.bar.isVisible(), !intoTray);
    QCOMPARE(rig.bar.isMinimized(), !intoTray);
    QCOMPARE(rig.barTray->hasTaskbarButton(), !intoTray);
}

void BarTrayTest::withoutNotificationAreaKeepsTheButton() {
    Rig rig(true, false);
    // Three cycles without a notification area log a single line, not one line per cycle.
    for (int i = 0; i < 3; ++i) {
        rig.barTray->TNA_repaint();
        rig.barTray->update(countdownsOf(100, 200, 300, 400), 100);
    }
    QVERIFY(!rig.tray.isRegistered());
    QVERIFY(rig.barTray->hasTaskbarButton());
    QCOMPARE(rig.log.lines.size(), std::size_t{1});
    QCOMPARE(rig.log.lines[0].first, std::string("form1.TNA_repaint E01"));
    QCOMPARE(rig.log.lines[0].second,
             std::string("ERROR: PlatformError | No notification area available; keeping the "
                         "taskbar button"));

    // A tray that turns up is used from the next repaint on.
    rig.tray.available = true;
    // Once the tray is available, the next repaint registers the icon and removes the taskbar
    // button.
    rig.barTray->TNA_repaint();
    QVERIFY(rig.tray.isRegistered());
    QVERIFY(!rig.barTray->hasTaskbarButton());
    QVERIFY(rig.bar.isVisible());

    // Losing it again is worth a new line.
    rig.tray.available = false;
    // Two repaints after losing the tray again add only one line, for a total of two.
    rig.barTray->TNA_repaint();
    rig.barTray->TNA_repaint();
    QVERIFY(rig.barTray->hasTaskbarButton());
    QCOMPARE(rig.log.lines.size(), std::size_t{2});
}

void BarTrayTest::trayThatTurnsUpGetsTheIconAtTheNextCycle() {
    Rig rig(true, false);
    rig.barTray->TNA_repaint();
    rig.barTray->update(countdownsOf(100, 200, 300, 400), 100);
    QVERIFY(!rig.tray.isRegistered());

    // The panel starts after the program, as when a session starts both at once.
    rig.tray.available = true;
    // update registers the icon itself once the tray turns up, without waiting for a repaint, and
    // colours it green for nearest 1500.
    rig.barTray->update(countdownsOf(1500, 2000, 3000, 4000), 1500);
    QVERIFY(rig.tray.isRegistered());
    QCOMPARE(rig.tray.icon, TrayIcon::Green);
    QVERIFY(rig.tray.tip.rfind("B:00:25:00", 0) == 0);
    QVERIFY(!rig.barTray->hasTaskbarButton());
    QVERIFY(rig.bar.isVisible());
    // A further update changes the icon instead of adding another one.
    rig.barTray->update(countdownsOf(1499, 1999, 2999, 3999), 1499);
    QCOMPARE(rig.tray.mostIcons, 1);

    // A tray that refuses the icon is not asked again every second.
    Rig refused(true, false);
    refused.barTray->TNA_repaint();
    refused.tray.available = true;
    refused.tray.failAdd = true;
    // With add refused, three updates make one add attempt, and the taskbar button stays.
    for (int i = 0; i < 3; ++i)
        refused.barTray->update(countdownsOf(100, 200, 300, 400), 100);
    const auto adds = std::count_if(refused.tray.calls.begin(), refused.tray.calls.end(),
                                    [](const FakeTray::Call& c) { return c.what == "add"; });
    QCOMPARE(adds, 1);
    QVERIFY(refused.barTray->hasTaskbarButton());
}

void BarTrayTest::refusedIconKeepsTheButton() {
    Rig rig(true);
    rig.tray.failAdd = true;
    // A refused add is logged under its own location, apart from the missing-tray line.
    rig.barTray->TNA_repaint();
    QVERIFY(!rig.tray.isRegistered());
    QVERIFY(rig.barTray->hasTaskbarButton());
    QCOMPARE(rig.log.lines.size(), std::size_t{1});
    QCOMPARE(rig.log.lines[0].first, std::string("form1.showtnaicon"));
    QCOMPARE(rig.log.lines[0].second, std::string("ERROR: PlatformError | icon refused"));

    // With no icon, minimise falls back to ordinary minimising and keeps the taskbar button.
    rig.barTray->minimise();
    QVERIFY(rig.bar.isMinimized());
    QVERIFY(rig.barTray->hasTaskbarButton());
}

void BarTrayTest::destructionRemovesTheIcon() {
    Rig rig(true);
    rig.barTray->TNA_repaint();
    QVERIFY(rig.tray.isRegistered());

    // Destroying BarTray removes the icon as its last call on the tray.
    rig.barTray.reset();
    QVERIFY(!rig.tray.isRegistered());
    QCOMPARE(rig.tray.calls.back().what, std::string("remove"));

    // Clicks after the bar's tray is gone reach nobody.
    rig.bar.show();
    rig.tray.click(TrayClick::RightButtonUp);
    QVERIFY(rig.bar.isVisible());
}

void BarTrayTest::systemTrayOffscreen() {
    // The offscreen platform has no notification area: the icon is refused by the desktop, not
    // by the service, and the pictures come from the program's resources.
    const auto tray = makeSystemTray();
    // makeSystemTray returns the real service; with no area available, change does not register
    // and remove leaves it unregistered.
    QVERIFY(!tray->isAvailable());
    QVERIFY(!tray->isRegistered());
    tray->change("B:", TrayIcon::Red);
    QVERIFY(!tray->isRegistered());
    // Every picture must load from the resources with at least one size, and a failure names the
    // resource.
    for (TrayIcon icon : {TrayIcon::Application, TrayIcon::Green, TrayIcon::Olive, TrayIcon::Red})
        QVERIFY2(!QIcon(QString::fromUtf8(trayIconResource(icon))).availableSizes().isEmpty(),
                 trayIconResource(icon).data());
    tray->remove();
    QVERIFY(!tray->isRegistered());
}

QTEST_MAIN(BarTrayTest)
#include "BarTrayTest.moc"
