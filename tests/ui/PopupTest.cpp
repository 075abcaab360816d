/*
 * Tests the TForm3 pop-up window with Qt Test. Each slot gets a fresh form, built in init from a
 * counting sound, a recording log and default settings. The test calls popup_show and then drives
 * the half-second handler popuptimerTimer by hand instead of waiting for the real QTimer. Results
 * are read back through the named children popup_msg, bild and popuptimer: layout, text, picture,
 * opacity, how many steps a pop-up lasts, how often the sound plays and what reaches the log. The
 * form is given the test's own settings object, and the opacity test changes its fields after
 * construction and expects the next show to use them.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "core/AppError.h"
#include "ports/AlertSound.h"
#include "tests/support/RecordingLog.h"
#include "ui/Unit3_popup.h"

using namespace dudi;

using dudi::fakes::RecordingLog;

namespace {

// Sound port that counts each play call before it may throw, so a failing device still counts as a
// play; the sound-error test relies on this to see 2 plays next to 2 logged errors.
class CountingSound final : public AlertSound {
public:
    void play() override {
        ++plays;
        if (failing)
            throw PlatformError("device gone");
    }
    int plays = 0;
    bool failing = false;
};

// Pictures as images, so that two pictures compare by their pixels.
QImage pictureOf(const QLabel* label) {
    // Comparing QImage values compares pixel data, and an empty pixmap gives a null image.
    return label->pixmap().toImage();
}

} // namespace

class PopupTest : public QObject {
    Q_OBJECT

private:
    TClockSettings settings;
    CountingSound sound;
    RecordingLog log;
    // The form is handed a pointer to sound and is given log and settings. Declaring it last means
    // it is destroyed before them, and cleanup resets it before the next init touches them.
    std::unique_ptr<TForm3> form;

    // Looked up by object name on every call; a missing child gives null, which is why
    // geometryAndNames checks bild() and msg() before using them.
    QLabel* msg() const { return form->findChild<QLabel*>(QStringLiteral("popup_msg")); }
    QLabel* bild() const { return form->findChild<QLabel*>(QStringLiteral("bild")); }
    QTimer* timer() const { return form->findChild<QTimer*>(QStringLiteral("popuptimer")); }

    // Drives the half-second handler until the pop-up has finished; returns the steps run.
    int runToEnd() {
        // The count includes the call that stops the timer. The 1000 cap keeps a timer that never
        // stops from hanging the test; such a run returns 1000 and fails the comparison.
        int steps = 0;
        while (timer()->isActive() && steps < 1000) {
            form->popuptimerTimer();
            ++steps;
        }
        return steps;
    }

private slots:
    void init() {
        settings = TClockSettings{};
        sound.plays = 0;
        sound.failing = false;
        log.lines.clear();
        // A new form for every slot, so no running timer, picture or opacity carries over from the
        // previous test.
        form = std::make_unique<TForm3>(&sound, log, settings);
    }
    void cleanup() { form.reset(); }

    void geometryAndNames() {
        QCOMPARE(form->objectName(), QStringLiteral("Form3_popup"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form3_popup"));
        QCOMPARE(form->size(), QSize(216, 47));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(form->windowType(), Qt::Tool);
        // Together with the Tool window type, this is what typingElsewhereKeepsFocus depends on.
        QVERIFY(form->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(form->isHidden());

        auto* panel = form->findChild<QFrame*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(0, 0, 216, 47));
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        QCOMPARE(panel->lineWidth(), 2);
        QVERIFY(bild() && msg());
        QCOMPARE(bild()->geometry(), QRect(8, 8, 32, 32));
        QCOMPARE(bild()->alignment(), Qt::AlignCenter);
        QCOMPARE(msg()->geometry(), QRect(56, 8, 153, 33));
        QCOMPARE(msg()->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(msg()->font().pointSize(), 9);
        QCOMPARE(form->backgroundRole(), QPalette::Button);
        QVERIFY(timer());
        QCOMPARE(timer()->interval(), 500);
        QVERIFY(!timer()->isActive());
    }

    void longestTextFitsTwoLines() {
        const QFontMetrics metrics(msg()->font());
        // A caption and its time are shown as two lines, so two line spacings of this font must
        // fit the label's height.
        QVERIFY(2 * metrics.lineSpacing() <= msg()->height());
        // Each caption in kAlertCaptions must fit the label's width on one line; QVERIFY2 prints
        // the caption that overflows.
        for (const auto caption : kAlertCaptions) {
            const QString line = QString::fromUtf8(caption.data(), int(caption.size()));
            QVERIFY2(metrics.horizontalAdvance(line) <= msg()->width(), qPrintable(line));
        }
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("12:30:00 AM")) <= msg()->width());
    }

    void showsTextPictureAndPosition() {
        // Position (3, 4), picture index 1, delay 5, no sound; index 1 is expected to show
        // planet.png.
        form->popup_show(3, 4, "Planet Tick in:\n\r00:20:00", 1, 5, false);
        QVERIFY(form->isVisible());
        QCOMPARE(form->pos(), QPoint(3, 4));
        // The LF CR pair is one line break on screen.
        QCOMPARE(msg()->text(), QStringLiteral("Planet Tick in:\n00:20:00"));
        QVERIFY(!bild()->pixmap().isNull());
        QCOMPARE(pictureOf(bild()), QPixmap(QStringLiteral(":/popup/planet.png")).toImage());
        QVERIFY(timer()->isActive());
    }

    // A delay of 0, 1 or below 0 still lasts one step, and delay n lasts n steps. The play counts
    // fit one play at the first step and then one every fourth step: 5 steps play at steps 1 and
    // 5, and 19 steps play at 1, 5, 9, 13 and 17. With sound off there are no plays.
    void displayTimeAndSound_data() {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("plays");
        QTest::newRow("delay 0") << 0 << true << 1 << 1;
        QTest::newRow("delay 1") << 1 << true << 1 << 1;
        QTest::newRow("delay 5") << 5 << true << 5 << 2;
        QTest::newRow("delay 19") << 19 << true << 19 << 5;
        QTest::newRow("delay 19 silent") << 19 << false << 19 << 0;
        QTest::newRow("delay -4") << -4 << true << 1 << 1;
    }
    void displayTimeAndSound() {
        QFETCH(int, delay);
        QFETCH(bool, withSound);
        QFETCH(int, steps);
        QFETCH(int, plays);
        form->popup_show(0, 0, "Building Tick in:\n\r00:30:00", 0, delay, withSound);
        QCOMPARE(runToEnd(), steps);
        QCOMPARE(sound.plays, plays);
        // At the end the window is hidden and the picture is cleared, not only the timer stopped.
        QVERIFY(form->isHidden());
        QVERIFY(bild()->pixmap().isNull());
        QVERIFY(log.lines.empty());
    }

    void clickHidesWhileScheduleGoesOn_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("text") << QStringLiteral("popup_msg");
        QTest::newRow("picture") << QStringLiteral("bild");
        QTest::newRow("panel") << QStringLiteral("Panel1");
    }
    void clickHidesWhileScheduleGoesOn() {
        QFETCH(QString, target);
        // Delay 19 with sound; two manual steps run before the click, so runToEnd must supply the
        // other 17.
        form->popup_show(0, 0, "Starbase Tick in:\n\r00:10:00", 2, 19, true);
        form->popuptimerTimer();
        form->popuptimerTimer();
        auto* widget = form->findChild<QWidget*>(target);
        QVERIFY(widget);
        // A click at (2, 2) on the text, the picture or the panel hides the window. The timer, the
        // picture and the sound schedule keep going, so the total stays at 19 steps and 5 plays.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(form->isHidden());
        QVERIFY(timer()->isActive());
        QVERIFY(!bild()->pixmap().isNull());
        QCOMPARE(runToEnd() + 2, 19);
        QCOMPARE(sound.plays, 5);
        QVERIFY(bild()->pixmap().isNull());
    }

    // When disabled the window is fully opaque whatever the value. When enabled, only the low byte
    // of the value is used as alpha: 300 becomes 300 - 256 = 44, and -1 becomes 255.
    void opacity_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("alpha");
        QTest::newRow("off, low value") << false << 64 << 255;
        QTest::newRow("off, zero") << false << 0 << 255;
        QTest::newRow("on, 64") << true << 64 << 64;
        QTest::newRow("on, 200") << true << 200 << 200;
        QTest::newRow("on, 300 keeps low byte") << true << 300 << 300 % 256;
        QTest::newRow("on, -1 keeps low byte") << true << -1 << 255;
    }
    void opacity() {
        QFETCH(bool, enabled);
        QFETCH(int, value);
        QFETCH(int, alpha);
        // Another value first, so the show must set it and not merely leave it.
        settings.Popup_alpha_en = true;
        settings.popup_alpha_val = 100;
        form->popup_show(0, 0, "x", 0, 1, false);
        settings.Popup_alpha_en = enabled;
        settings.popup_alpha_val = value;
        form->popup_show(0, 0, "x", 0, 1, false);
        // windowOpacity runs from 0 to 1, so multiplying by 255 and rounding recovers the byte.
        QCOMPARE(qRound(form->windowOpacity() * 255), alpha);
    }

    // A second show before the first ends replaces the text and picture and restarts the count.
    // runToEnd gives 5, the new delay, not the 18 steps left of the first show.
    void laterShowInOneCycleWins() {
        form->popup_show(0, 0, "Building Tick in:\n\r00:10:00", 0, 19, false);
        form->popuptimerTimer();
        form->popup_show(0, 0, "Exotic Matter Tick in:\n\r00:10:00", 3, 5, false);
        QCOMPARE(msg()->text(), QStringLiteral("Exotic Matter Tick in:\n00:10:00"));
        QCOMPARE(pictureOf(bild()), QPixmap(QStringLiteral(":/popup/ematter.png")).toImage());
        QVERIFY(pictureOf(bild()) != QPixmap(QStringLiteral(":/popup/building.png")).toImage());
        QCOMPARE(runToEnd(), 5);
    }

    // The first show sets a picture, so a null pixmap after index 7 shows that the second show
    // clears it rather than leaving the old one.
    void unknownPictureIndexShowsNoPicture() {
        form->popup_show(0, 0, "x", 0, 5, false);
        form->popup_show(0, 0, "y", 7, 5, false);
        QVERIFY(form->isVisible());
        QVERIFY(bild()->pixmap().isNull());
    }

    // Each throw from play becomes one log line made of the handler's name, the error kind and its
    // message. The count goes on, giving 5 steps and 2 plays as in the "delay 5" row.
    void soundErrorsAreLoggedAndCountingGoesOn() {
        sound.failing = true;
        form->popup_show(0, 0, "x", 0, 5, true);
        QCOMPARE(runToEnd(), 5);
        QVERIFY(form->isHidden());
        QCOMPARE(sound.plays, 2);
        const std::string expected =
            "form3.popuptimer : ERROR: playing sound: PlatformError | device gone";
        QCOMPARE(log.lines, (std::vector<std::string>{expected, expected}));
    }

    void withoutSoundServiceStaysSilent() {
        // A form with no sound service: sound is requested but nothing plays and nothing is
        // logged. The loop stops on visibility because this form is not the one the timer() helper
        // looks at.
        TForm3 silent(nullptr, log, settings);
        silent.popup_show(0, 0, "x", 1, 5, true);
        int steps = 0;
        while (silent.isVisible() && steps < 100) {
            silent.popuptimerTimer();
            ++steps;
        }
        QCOMPARE(steps, 5);
        QVERIFY(log.lines.empty());
    }

    // Another window with a focused line edit must stay active while the pop-up shows. The
    // processEvents rounds deliver the show's pending events before focus is checked.
    void typingElsewhereKeepsFocus() {
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        auto* edit = new QLineEdit(&other);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);

        form->popup_show(0, 0, "Building Tick in:\n\r00:30:00", 0, 5, false);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::activeWindow(), &other);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(edit->hasFocus());
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot between init and cleanup; the moc
// include is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PopupTest)
#include "PopupTest.moc"
