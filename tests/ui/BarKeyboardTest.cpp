// The bar without a mouse: Tab order, Enter and Space, the bar's own menu, and what a screen
// reader is told of each control.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "tests/support/BarRig.h"
#include "tests/support/WidgetProbes.h"
#include "ui/AccessibleWidgets.h"
#include "ui/Unit1.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// Every panel and button shown: tools, news, control fields, alliances, monsters.
constexpr std::int32_t kEverythingShown = 63 | 128 | 256 | 512 | 2048 | 4096;

} // namespace

// Each test gets a fresh bar from BarRig with the clock at noon, drives it only by keys and
// accessibility queries, and drops it in cleanup.
class BarKeyboardTest : public QObject {
    Q_OBJECT

    BarRig m_rig;
    BarRig::Bar m_bar;

    // Stops the whole run with qFatal when the object name is missing, so a renamed widget is
    // reported by its name.
    template <class T = QWidget> T* child(const char* name) {
        T* found = m_bar->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // Returns the first visible QMenu among the bar's descendants, or nullptr if there is none.
    QMenu* visibleMenu() {
        for (QMenu* menu : m_bar->findChildren<QMenu*>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    // Turns on every panel, lays the bar out again, and waits until the window is active, because
    // key events reach the buttons only through a focused window.
    void showEverything() {
        m_bar->settings().display_clks = kEverythingShown;
        m_bar->arrange_bar();
        m_bar->show();
        m_bar->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_bar.get()));
    }

private slots:
    // Registered once, before the first bar is made; the role and name checks below depend on it.
    void initTestCase() { installAccessibleWidgets(); }

    void init() {
        m_rig.clock.local = localAt(12, 0, 0);
        m_bar = m_rig.makeBar();
    }
    void cleanup() { m_bar.reset(); }

    void tabVisitsTheButtonsFromLeftToRight() {
        showEverything();
        QStringList visited;
        // Starts from the focused widget, or from the bar when nothing has focus; seven presses
        // pass the six visible buttons and land on the first one visited again, so the cycle
        // wraps.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_bar.get(),
                            Qt::Key_Tab);
            visited << QApplication::focusWidget()->accessibleName();
        }
        QCOMPARE(visited, (QStringList{"News menu", "Alliances menu", "Options", "Minimise",
                                       "Close", "Tools menu", "News menu"}));
        // Left to right on the screen, as the player sees them.
        int lastX = -1;
        // Close is not in this position check; the five buttons listed must have strictly growing
        // x in bar coordinates.
        for (const char* name :
             {"Tool_korvan", "SpeedButton5", "SpeedButton3", "optbtn", "SpeedButton1"}) {
            auto* button = child<QToolButton>(name);
            const int x = button->mapTo(m_bar.get(), QPoint(0, 0)).x();
            QVERIFY2(x > lastX, name);
            lastX = x;
        }
    }

    void hiddenButtonsAreSkipped() {
        m_bar->settings().display_clks = 63; // the default: only the gear
        m_bar->arrange_bar();
        m_bar->show();
        m_bar->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_bar.get()));
        // The gear is the only focusable button, so every Tab lands on it again.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(m_bar.get(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child("optbtn"));
        }
    }

    void enterAndSpacePressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterAndSpacePressTheFocusedButton() {
        QFETCH(int, key);
        showEverything();
        QSignalSpy options(m_bar.get(), &TForm1::optionsRequested);
        auto* gear = child<QToolButton>("optbtn");
        gear->setFocus(Qt::TabFocusReason);
        // Keypad Enter is sent with the keypad modifier, as a real keypad key carries it; Return
        // and Space are sent without it.
        const Qt::KeyboardModifiers mods =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(gear, Qt::Key(key), mods);
        QCOMPARE(options.count(), 1);

        // A menu button pressed from the keyboard opens its menu below itself, wherever the
        // mouse cursor is.
        QCursor::setPos(0, 0);
        auto* tools = child<QToolButton>("Tool_korvan");
        tools->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tools, Qt::Key(key), mods);
        // Polled, because the popup may appear only after the event loop has run.
        QTRY_VERIFY(child<QMenu>("toolspopup")->isVisible());
        // Right below it; the menu may be pushed left to stay on the screen.
        const QPoint below = tools->mapToGlobal(QPoint(0, tools->height()));
        const QRect menu = child<QMenu>("toolspopup")->geometry();
        QCOMPARE(menu.top(), below.y());
        QVERIFY2(menu.left() <= below.x() && menu.right() >= below.x(), "beside the button");
        // Hidden so that the next data row starts with no popup open.
        child<QMenu>("toolspopup")->hide();
    }

    void menuKeyShiftF10AndRightClickOpenTheBarMenu_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Menu key") << QStringLiteral("menu");
        QTest::newRow("Shift+F10") << QStringLiteral("shift+f10");
        QTest::newRow("right click on a clock") << QStringLiteral("right click");
    }
    // Three ways to reach the same bar menu; the right click is sent as a mouse context-menu event
    // to the planet clock label, not to a button.
    void menuKeyShiftF10AndRightClickOpenTheBarMenu() {
        QFETCH(QString, how);
        showEverything();
        child("optbtn")->setFocus(Qt::TabFocusReason);
        if (how == QLatin1String("menu"))
            QTest::keyClick(child("optbtn"), Qt::Key_Menu);
        else if (how == QLatin1String("shift+f10"))
            QTest::keyClick(child("optbtn"), Qt::Key_F10, Qt::ShiftModifier);
        else {
            QWidget* clock = child("nextplanettick");
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                                    clock->mapToGlobal(QPoint(3, 3)));
            QApplication::sendEvent(clock, &event);
            QVERIFY(!m_bar->inBarMode()); // a right click is no click on the clocks
        }
        QMenu* menu = child<QMenu>("barmenu");
        QTRY_VERIFY(menu->isVisible());
        // The first visible menu found is the bar menu, not one of the button menus.
        QCOMPARE(visibleMenu(), menu);
        QCOMPARE(entries(menu), (QStringList{"Switch to bar mode", "Options\u2026", "-", "Tools",
                                             "News", "Alliances", "-", "Minimise", "Close"}));
        menu->hide();
    }

    // The mode entry changes its text with the mode, so after switching to bar mode it is looked
    // up as "Switch to window mode".
    void barMenuEntriesAct() {
        showEverything();
        QMenu* menu = child<QMenu>("barmenu");
        const auto open = [&] {
            menu->popup(QPoint(0, 0));
            QTRY_VERIFY(menu->isVisible());
        };

        open();
        // Entries are triggered directly, so after the mode checks the menu need not be open.
        entry(menu, QStringLiteral("Switch to bar mode"))->trigger();
        QVERIFY(m_bar->inBarMode());
        open();
        QVERIFY(entry(menu, QStringLiteral("Switch to window mode")));
        entry(menu, QStringLiteral("Switch to window mode"))->trigger();
        QVERIFY(!m_bar->inBarMode());
        menu->hide();

        QSignalSpy options(m_bar.get(), &TForm1::optionsRequested);
        entry(menu, QStringLiteral("Options\u2026"))->trigger();
        QCOMPARE(options.count(), 1);
        // The three button menus are its submenus, the same menus the buttons open.
        QCOMPARE(entry(menu, QStringLiteral("Tools"))->menu(), child<QMenu>("toolspopup"));
        QCOMPARE(entry(menu, QStringLiteral("News"))->menu(), child<QMenu>("newspopup"));
        QCOMPARE(entry(menu, QStringLiteral("Alliances"))->menu(), child<QMenu>("allypopup"));

        // Minimise minimises the bar; Close emits closed once, which the spy connected just before
        // counts.
        entry(menu, QStringLiteral("Minimise"))->trigger();
        QVERIFY(m_bar->isMinimized());
        QSignalSpy closed(m_bar.get(), &TForm1::closed);
        entry(menu, QStringLiteral("Close"))->trigger();
        QCOMPARE(closed.count(), 1);
    }

    // Starts from the default 63 with one extra bit set; the menu still lists the mode entry but
    // disables it.
    void alwaysOnTopDisablesTheModeSwitch() {
        m_bar->settings().display_clks = 63 | 8192;
        m_bar->arrange_bar();
        m_bar->show();
        QMenu* menu = child<QMenu>("barmenu");
        menu->popup(QPoint(0, 0));
        QTRY_VERIFY(menu->isVisible());
        QAction* mode = entry(menu, QStringLiteral("Switch to bar mode"));
        QVERIFY(mode);
        QVERIFY(!mode->isEnabled());
        menu->hide();
    }

    void buttonsAreNamedInWords() {
        // Pairs object names with the words a screen reader must speak; each must also be a
        // focusable button.
        const std::pair<const char*, const char*> names[] = {
            {"optbtn", "Options"},         {"Tool_korvan", "Tools menu"},
            {"SpeedButton5", "News menu"}, {"SpeedButton3", "Alliances menu"},
            {"SpeedButton1", "Minimise"},  {"SpeedButton2", "Close"}};
        for (const auto& [object, name] : names) {
            QAccessibleInterface* iface = accessible(child(object));
            QCOMPARE(iface->role(), QAccessible::Button);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(name));
            QVERIFY2(iface->state().focusable, object);
        }
    }

    void eachClockReadsAsOneSentence() {
        m_rig.clock.local = localAt(7, 29, 56);
        // Called directly, so the panels read the fake clock at once instead of waiting for the
        // timer; at 07:29:56 the AP countdown of 4 seconds runs out at 07:30:00, a multiple of six
        // minutes.
        m_bar->Timer1Timer();
        const std::pair<const char*, const char*> panels[] = {
            {"pan_time", "Local time 07:29:56"},
            {"pan_gmt", "GMT time 07:29:56"},
            {"pan_ap", "AP tick in 00:00:04"},
            {"pan_build", "Building tick in 05:55:04"},
            {"pan_monster", "Monsters attack in 00:05:04"}};
        for (const auto& [object, spoken] : panels) {
            QAccessibleInterface* iface = accessible(child(object));
            QCOMPARE(iface->role(), QAccessible::StaticText);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(spoken));
            QCOMPARE(iface->childCount(), 0); // caption and time are not read again apart
        }
        // The labels show what they always showed.
        QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("B:"));
        QCOMPARE(child<QLabel>("nextbuildingtick")->text(), QStringLiteral("05:55:04"));
        // The time label itself has no accessible name; the panel's name is built from the caption
        // and the time.
        QVERIFY(child<QLabel>("nextbuildingtick")->accessibleName().isEmpty());
        // It follows the clock without anything being set on it.
        m_rig.clock.local = localAt(7, 29, 57);
        // One second later the building countdown reads 05:55:03 although no accessible name was
        // set anywhere, so the name is rebuilt from the label each time it is asked for.
        m_bar->Timer1Timer();
        QCOMPARE(accessible(child("pan_build"))->text(QAccessible::Name),
                 QStringLiteral("Building tick in 05:55:03"));
    }

    // The bar reports itself as a window and its button panel as a pane.
    void theBarIsAFrameItsButtonPanelsArePanes() {
        QCOMPARE(accessible(m_bar.get())->role(), QAccessible::Window);
        QCOMPARE(accessible(child("pan_control"))->role(), QAccessible::Pane);
    }
};

QTEST_MAIN(BarKeyboardTest)
#include "BarKeyboardTest.moc"
