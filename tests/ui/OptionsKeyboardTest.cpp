// The options dialog without a mouse and through a screen reader: the colour panels and the
// manual link are reached by Tab and pressed with Enter or Space; the track bars are told
// apart and tied to the labels that show their values.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#include "core/UpdateCheck.h"
#include "platform/VersionFetch.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeServices.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/WidgetProbes.h"
#include "ui/AccessibleWidgets.h"
#include "ui/optunit.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// Home address handed to the dialog through OptionsServices; the manual link test expects the
// single opened page to be manualAddress of this same value.
constexpr const char* kHome = "http://127.0.0.1:9/home/";

} // namespace

// Each slot runs against a fresh dialog built in init and destroyed in cleanup, so focus, settings
// and recorded calls never carry over from one test to the next.
class OptionsKeyboardTest : public QObject {
    Q_OBJECT

    TClockSettings m_settings;
    RecordingLog m_log;
    RecordingPageOpener m_pages;
    VersionFetch m_versions;
    FakeAutostart m_autostart;
    // The colour offered to the chooser callback at each call, in order; tests compare it to show
    // that the chooser opened exactly once, and for which stored colour.
    std::vector<ColourValue> m_offered;
    // The answer the chooser callback returns: empty stands for a cancelled chooser, after which
    // the panel must keep its colour.
    std::optional<ColourValue> m_chosen;
    std::unique_ptr<TForm2> m_dialog;

    // Looks up a dialog child by object name. A missing name stops the whole run with qFatal
    // instead of failing one check, because the callers dereference the result at once.
    template <class T = QWidget> T* child(const char* name) {
        T* found = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // Panel colour is read from the label's palette Window role, which is where these tests see
    // the effect of a chosen colour.
    QColor background(const char* panel) {
        return child<QLabel>(panel)->palette().color(QPalette::Window);
    }
    // Presses Tab until the named control has the focus; how many presses it took.
    int tabTo(const char* name) {
        // Gives up after 60 presses and returns -1; the plain-text version test relies on this to
        // show that Tab never lands on that label, while a reachable control returns 1 or more.
        for (int presses = 1; presses <= 60; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == child(name))
                return presses;
        }
        return -1;
    }

private slots:
    // Runs once, before any dialog is built, so that the accessible interfaces read by the panel,
    // link and slider checks are in place.
    void initTestCase() { installAccessibleWidgets(); }

    void init() {
        m_settings = TClockSettings{};
        m_pages.opened.clear();
        m_offered.clear();
        m_chosen.reset();
        // The chooser callback records the colour it was offered and returns m_chosen, so each
        // test decides whether the user picks a colour or cancels.
        m_dialog = std::make_unique<TForm2>(OptionsServices{m_settings, m_log, [] {}, m_pages,
                                                            m_versions, m_autostart,
                                                            [this](ColourValue current, QWidget*) {
                                                                m_offered.push_back(current);
                                                                return m_chosen;
                                                            },
                                                            [](const std::string&) {}, kHome});
        m_dialog->show();
        m_dialog->activateWindow();
        // Key clicks are sent to QApplication::focusWidget(), which depends on the dialog being
        // the active window, so every test waits for activation before it starts.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    }
    void cleanup() { m_dialog.reset(); }

    void colourPanelsFollowEachOtherInTheTabChain() {
        // Starting from green, five more Tab presses must visit the other four panels and then the
        // defaults button, in exactly that order.
        QVERIFY(tabTo("color_green") > 0);
        QStringList next;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            next << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(next, (QStringList{"color_yellow", "color_red", "color_black", "color_bg",
                                    "color_set_def"}));
    }

    void enterAndSpaceOpenTheColourChooser_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Return, a colour chosen") << int(Qt::Key_Return) << true;
        QTest::newRow("Space, a colour chosen") << int(Qt::Key_Space) << true;
        QTest::newRow("keypad Enter, cancelled") << int(Qt::Key_Enter) << false;
    }
    void enterAndSpaceOpenTheColourChooser() {
        QFETCH(int, key);
        QFETCH(bool, chosen);
        // Only rows marked as chosen script a pick; the cancel row keeps the empty m_chosen that
        // init set.
        if (chosen)
            m_chosen = 0x00123456;
        QVERIFY(tabTo("color_red") > 0);
        // Keypad Enter is its own key code and arrives with KeypadModifier, so the modifier is
        // added only for that row.
        QTest::keyClick(child("color_red"), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(m_offered, std::vector<ColourValue>{m_settings.red});
        // The stored value is expected to hold red in its low byte: 0x00123456 turns the panel
        // QColor(0x56, 0x34, 0x12), while a cancel leaves the default full red.
        QCOMPARE(background("color_red"),
                 chosen ? QColor(0x56, 0x34, 0x12) : QColor(0xFF, 0x00, 0x00));
        // Any other key does nothing.
        QTest::keyClick(child("color_red"), Qt::Key_A);
        // Pressing A must not open the chooser again, so it still holds only the first entry.
        QCOMPARE(m_offered.size(), std::size_t{1});
    }

    void aFocusedPanelIsMarkedAndKeepsItsLookOtherwise() {
        auto* panel = child<QLabel>("color_green");
        const QImage before = panel->grab().toImage();
        QVERIFY(tabTo("color_green") > 0);
        const QImage focused = panel->grab().toImage();
        // The panel is compared as grabbed images; gaining focus must change some pixels.
        QVERIFY(focused != before);
        QTest::keyClick(panel, Qt::Key_Tab);
        // Once focus moves on, the panel must look exactly as it did before it was focused.
        QCOMPARE(panel->grab().toImage(), before);
        // The mark stays inside the raised frame, whose edge pixels do not change.
        const int edge = panel->frameWidth();
        for (int x = 0; x < panel->width(); ++x)
            for (int y : {0, edge - 1, panel->height() - edge, panel->height() - 1})
                QCOMPARE(focused.pixel(x, y), before.pixel(x, y));
    }

    void panelsAreButtonsNamedByTheirCaptions() {
        const std::pair<const char*, const char*> panels[] = {{"color_green", "Green"},
                                                              {"color_yellow", "Yellow"},
                                                              {"color_red", "Red"},
                                                              {"color_black", "Black"},
                                                              {"color_bg", "BG"}};
        for (const auto& [object, name] : panels) {
            // Each panel must be exposed as a focusable button whose accessible name is its
            // caption, not its object name.
            QAccessibleInterface* iface = accessible(child(object));
            QCOMPARE(iface->role(), QAccessible::Button);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(name));
            QVERIFY(iface->state().focusable);
        }
        // A screen reader's press opens the chooser as a key does.
        m_chosen = 0x00010203;
        // The press goes through the accessible action interface instead of a key, and must reach
        // the same chooser callback.
        QAccessibleActionInterface* actions = accessible(child("color_bg"))->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_offered, std::vector<ColourValue>{m_settings.bg});
        // 0x00010203 reads back as red 0x03, green 0x02, blue 0x01, in the same byte order as the
        // key test.
        QCOMPARE(background("color_bg"), QColor(0x03, 0x02, 0x01));
    }

    void enterPressesTheFocusedButton() {
        // Green is set to a value that is not its default so that the reset becomes visible: the
        // defaults button must paint the panel (0, 0x80, 0), Button1 must then store 0x00008000 in
        // the settings, and keypad Enter on Button2 must close the dialog.
        m_settings.green = 0x00000001;
        QVERIFY(tabTo("color_set_def") > 0);
        QTest::keyClick(child("color_set_def"), Qt::Key_Return);
        QCOMPARE(background("color_green"), QColor(0x00, 0x80, 0x00));
        QVERIFY(tabTo("Button1") > 0);
        QTest::keyClick(child("Button1"), Qt::Key_Return);
        QCOMPARE(m_settings.green, ColourValue{0x00008000});
        QVERIFY(tabTo("Button2") > 0);
        QTest::keyClick(child("Button2"), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!m_dialog->isVisible());
    }

    void manualLinkOpensOnEnter() {
        QVERIFY(tabTo("manuallbl") > 0);
        QTest::keyClick(child("manuallbl"), Qt::Key_Return);
        // Exactly one page is opened, and its address is built from the home address given in
        // init.
        QCOMPARE(m_pages.opened, std::vector<std::string>{manualAddress(kHome)});
        QAccessibleInterface* iface = accessible(child("manuallbl"));
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name),
                 QStringLiteral("dudiraridav Manual by the Dudiraridav team"));
    }

    void uncheckedVersionIsPlainTextThatTabPassesOver() {
        // -1 means that 60 Tab presses never landed on the version label while it is unchecked.
        QCOMPARE(tabTo("web_ver"), -1);
        QAccessibleInterface* iface = accessible(child("web_ver"));
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("not checked"));
        // Return sent straight to the plain label must open no page.
        QTest::keyClick(child("web_ver"), Qt::Key_Return);
        QVERIFY(m_pages.opened.empty());
    }

    void trackBarsHaveDistinctNamesAndTheirValueLabels() {
        const std::tuple<const char*, const char*, const char*> bars[] = {
            {"popup_lvl", "Popup level", "popup_status"},
            {"popup_delay", "Popup delay", "p_delay_lbl"},
            {"popup_alpha_val", "Popup transparency", "lbl_alpha"}};
        for (const auto& [object, name, valueLabel] : bars) {
            QAccessibleInterface* bar = accessible(child(object));
            QCOMPARE(bar->role(), QAccessible::Slider);
            QCOMPARE(bar->text(QAccessible::Name), QString::fromLatin1(name));
            // Labelled by its value label (and by its group box, as every control in it).
            QAccessibleInterface* value = nullptr;
            // A bar can carry several label relations, including the one from its group box, so
            // the loop searches for the value label instead of taking the first relation.
            for (const auto& [label, relation] : bar->relations(QAccessible::Label))
                if (label->object() == child(valueLabel))
                    value = label;
            QVERIFY2(value, valueLabel);
            // The label still reads its value.
            QCOMPARE(value->text(QAccessible::Name), child<QLabel>(valueLabel)->text());
            // Rules out both texts being empty, which would make the comparison above pass
            // trivially.
            QVERIFY(!child<QLabel>(valueLabel)->text().isEmpty());
        }
    }

    void theDialogIsADialog() {
        // The window is expected to be announced as a dialog named "Options:".
        QCOMPARE(accessible(m_dialog.get())->role(), QAccessible::Dialog);
        QCOMPARE(accessible(m_dialog.get())->text(QAccessible::Name), QStringLiteral("Options:"));
    }
};

QTEST_MAIN(OptionsKeyboardTest)
#include "OptionsKeyboardTest.moc"
