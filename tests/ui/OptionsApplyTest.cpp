// Apply in the options dialog reaches the running bar at once.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

#include "core/BarLayout.h"
#include "core/TrayContent.h"
#include "platform/VersionFetch.h"
#include "tests/support/BarRig.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeTray.h"
#include "ui/BarTray.h"
#include "ui/Unit1.h"
#include "ui/optunit.h"

using namespace dudi;
using namespace dudi::fakes;

// Drives the options dialog against a live bar built by BarRig and checks, after each Apply, what
// the bar shows.
class OptionsApplyTest : public QObject {
    Q_OBJECT

    BarRig m_rig;
    // References into the rig let each test set the fake clock, registry, store and error list
    // directly; they must be declared after m_rig, since members are initialised in declaration
    // order.
    FakeClock& m_clock = m_rig.clock;
    RecordingPageOpener& m_pages = m_rig.pages;
    // The tray is owned apart from the rig, so init can make a fresh one for each test and cleanup
    // can destroy it after the bar that uses it.
    std::unique_ptr<FakeTray> m_trayOwner;
    RegistryModel& m_registry = m_rig.registry;
    StoreScript& m_script = m_rig.store;
    VersionFetch m_versions;
    FakeAutostart m_autostart;
    std::vector<std::string>& m_errors = m_rig.errors;
    BarRig::Bar m_bar;
    std::unique_ptr<TForm2> m_dialog;

    FakeTray& tray() { return *m_trayOwner; }
    // Finds a control by object name in the dialog; a missing one stops the run with its name
    // instead of failing later on a null pointer.
    template <class T = QWidget> T* option(const char* name) {
        T* found = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString barText(const char* label) {
        return m_bar->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    void apply() { QTest::mouseClick(option<QPushButton>("Button1"), Qt::LeftButton); }

private slots:
    // Resets the shared rig state before each test, then builds a bar on this test's tray and a
    // dialog whose settings and log are the bar's own, so Apply writes straight into the running
    // bar.
    void init() {
        m_clock.local = localAt(12, 0, 0);
        m_registry = RegistryModel{};
        m_script = StoreScript{};
        m_trayOwner = std::make_unique<FakeTray>();
        m_errors.clear();
        m_bar = m_rig.makeBar(m_rig.services(tray()));
        m_bar->show();
        TForm1* bar = m_bar.get();
        // showError records messages instead of showing them, and the offset test counts those
        // messages.
        m_dialog = std::make_unique<TForm2>(OptionsServices{
            .settings = bar->settings(),
            .log = bar->debugLog(),
            .arrangeBar = [bar] { bar->arrange_bar(); },
            .pages = m_pages,
            .versions = m_versions,
            .autostart = m_autostart,
            .chooseColour = [](ColourValue, QWidget*) { return std::optional<ColourValue>(); },
            .showError = [this](const std::string& text) { m_errors.push_back(text); }});
        m_dialog->show();
    }
    // Destroys the dialog first, since it refers to the bar's settings and log, then the bar, then
    // the tray the bar was built on.
    void cleanup() {
        m_dialog.reset();
        m_bar.reset();
        m_trayOwner.reset();
    }

    void hidingAPanelNarrowsTheBar() {
        QCOMPARE(m_bar->width(), 390);
        option<QCheckBox>("shw_gmt")->setChecked(false);
        QCOMPARE(m_bar->width(), 390); // nothing before Apply
        apply();
        // Expected widths come from layoutBar, the same computation the bar relies on, not from
        // fixed pixel counts.
        QCOMPARE(m_bar->width(), layoutBar(63 - 2).clientWidth);
        QVERIFY(m_bar->width() < 390);
        QVERIFY(m_bar->findChild<QWidget*>(QStringLiteral("pan_gmt"))->isHidden());
        option<QCheckBox>("shw_monster")->setChecked(true);
        apply();
        QCOMPARE(m_bar->width(), layoutBar(63 - 2 + 4096).clientWidth);
    }

    void trayIconComesAndGoes() {
        // Turning the icon on registers it with the registration tip and one icon and removes the
        // bar's taskbar button; turning it off restores the button.
        QVERIFY(!tray().isRegistered());
        option<QCheckBox>("use_tna_icon")->setChecked(true);
        apply();
        QVERIFY(tray().isRegistered());
        QCOMPARE(tray().tip, std::string(kRegistrationTip));
        QCOMPARE(tray().mostIcons, 1);
        QVERIFY(!m_bar->tray().hasTaskbarButton());

        option<QCheckBox>("use_tna_icon")->setChecked(false);
        apply();
        QVERIFY(!tray().isRegistered());
        QVERIFY(m_bar->tray().hasTaskbarButton());
    }

    // At 12:00:00 with no offset the building countdown shows 01:25:00; a one-hour offset gives
    // 00:25:00, and with the sign box set 02:25:00; "0:2" is taken as two minutes, giving 01:23:00
    // and moving AP from 00:06:00 to 00:04:00; "25:00:00" is refused and leaves both as before.
    void offsetMovesTheNextCountdowns_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("ap");
        QTest::addRow("none") << "00:00:00" << false << "01:25:00"
                              << "00:06:00";
        QTest::addRow("one hour") << "01:00:00" << false << "00:25:00"
                                  << "00:06:00";
        QTest::addRow("minus one hour") << "01:00:00" << true << "02:25:00"
                                        << "00:06:00";
        QTest::addRow("typed short") << "0:2" << false << "01:23:00"
                                     << "00:04:00";
        QTest::addRow("refused") << "25:00:00" << false << "01:25:00"
                                 << "00:06:00";
    }
    void offsetMovesTheNextCountdowns() {
        QFETCH(QString, offset);
        QFETCH(bool, negative);
        QFETCH(QString, building);
        QFETCH(QString, ap);
        // A timer cycle run by hand fills the labels before and after Apply without waiting on the
        // timer.
        m_bar->Timer1Timer();
        QCOMPARE(barText("nextbuildingtick"), QStringLiteral("01:25:00"));
        option<QLineEdit>("dst_off")->setText(offset);
        option<QCheckBox>("negoffs")->setChecked(negative);
        apply();
        m_bar->Timer1Timer();
        QCOMPARE(barText("nextbuildingtick"), building);
        QCOMPARE(barText("nexttick"), ap);
        // Only the refused offset reports an error through showError.
        QCOMPARE(m_errors.size(), std::size_t(offset == QLatin1String("25:00:00") ? 1 : 0));
    }

    // Setting bg to 0x00203040 shows as red 0x40, green 0x30, blue 0x20, so the stored value keeps
    // blue in its high byte; after defaults and Apply the bar takes the desktop's button and text
    // colours, and green returns to 0x00008000.
    void defaultsThenApplyRestoreTheBarColours() {
        TClockSettings& s = m_bar->settings();
        s.bg = 0x00203040;
        s.black = 0x00FFFFFF;
        m_bar->arrange_bar();
        m_dialog->hide();
        m_dialog->show();
        QCOMPARE(m_bar->palette().color(QPalette::Window), QColor(0x40, 0x30, 0x20));
        QTest::mouseClick(option<QPushButton>("color_set_def"), Qt::LeftButton);
        apply();
        const QPalette desktop = QApplication::palette();
        QCOMPARE(m_bar->palette().color(QPalette::Window),
                 desktop.color(QPalette::Active, QPalette::Button));
        QCOMPARE(m_bar->palette().color(QPalette::WindowText),
                 desktop.color(QPalette::Active, QPalette::WindowText));
        QCOMPARE(s.green, ColourValue{0x00008000});
    }

    // The bad offset is refused while debug is still on, so it adds one line; with debug off a bad
    // stored offset in a timer cycle adds nothing, and once debug is back on the same cycle adds
    // one line.
    void debugSwitchStopsAndResumesTheLog() {
        const std::size_t before = m_bar->debugLog().lines().size();
        option<QCheckBox>("dbg_mode")->setChecked(false);
        option<QLineEdit>("dst_off")->setText(QStringLiteral("x"));
        apply(); // the refusal is logged before the switch goes off
        QCOMPARE(m_bar->debugLog().lines().size(), before + 1);
        QVERIFY(m_bar->debugLog().lines().back().ends_with(
            "form2.applybutn : ERROR: dstoffset invalid ConvertError | 'x' is not a valid time"));
        m_bar->settings().dstoffset = "bad";
        m_bar->Timer1Timer();
        QCOMPARE(m_bar->debugLog().lines().size(), before + 1);
        option<QCheckBox>("dbg_mode")->setChecked(true);
        apply();
        m_bar->settings().dstoffset = "bad";
        m_bar->Timer1Timer();
        QCOMPARE(m_bar->debugLog().lines().size(), before + 2);
    }
};

QTEST_MAIN(OptionsApplyTest)
#include "OptionsApplyTest.moc"
