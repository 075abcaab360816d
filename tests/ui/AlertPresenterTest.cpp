/*
 * Drives AlertPresenter over a real TForm3 pop-up, a counting sound and a notifier whose answers
 * the test delivers by hand. It checks that the stored display choice, together with whether
 * windows can be placed, decides between pop-up and desktop notice. It also checks that each alert
 * kind replaces only its own earlier notice and that a failed or absent notifier falls back to the
 * pop-up with a single log line. Finally, it checks that the pop-up is announced to accessibility
 * by its text.
 */
#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <vector>

#include "ports/AlertSound.h"
#include "ports/DesktopNotifier.h"
#include "tests/support/RecordingLog.h"
#include "ui/AlertPresenter.h"
#include "ui/Unit3_popup.h"

using namespace dudi;
using dudi::fakes::RecordingLog;

namespace {

// Counts plays so the tests can check on which pop-up steps the sound fires.
class CountingSound final : public AlertSound {
public:
    void play() override { ++plays; }
    int plays = 0;
};

// Answers each notice when told, as the bus would later.
class FakeNotifier final : public DesktopNotifier {
public:
    // Keeps the shown and failed callbacks so a test can later answer the notice with an id or an
    // error.
    struct Call {
        AlertNotice notice;
        std::uint32_t replaces;
        Shown shown;
        Failed failed;
    };
    void notify(const AlertNotice& notice, std::uint32_t replaces, Shown shown,
                Failed failed) override {
        calls.push_back({notice, replaces, std::move(shown), std::move(failed)});
    }
    std::vector<Call> calls;
};

// Start of the one log line written when notices cannot be shown; tests match it as a prefix or
// followed by the reason.
constexpr const char* kFallBackLine = "form3.notify : Desktop notification not shown (";

} // namespace

// Each private slot is a Qt Test case. The members persist across cases, so init() and cleanup()
// reset them around every case.
class AlertPresenterTest : public QObject {
    Q_OBJECT

    TClockSettings settings;
    CountingSound sound;
    RecordingLog log;
    FakeNotifier notifier;
    std::unique_ptr<TForm3> popup;

    // Calls the pop-up's timer slot by hand while its timer stays active and returns how many
    // steps ran. The cap of 1000 ends the loop if the timer never stops.
    int runToEnd() {
        auto* timer = popup->findChild<QTimer*>(QStringLiteral("popuptimer"));
        int steps = 0;
        while (timer->isActive() && steps < 1000) {
            popup->popuptimerTimer();
            ++steps;
        }
        return steps;
    }
    QString popupText() const {
        return popup->findChild<QLabel*>(QStringLiteral("popup_msg"))->text();
    }

private slots:
    // The pop-up is rebuilt over the freshly reset settings, sound and log, so no visibility,
    // timer or log line carries over between cases.
    void init() {
        settings = TClockSettings{};
        sound.plays = 0;
        log.lines.clear();
        notifier.calls.clear();
        popup = std::make_unique<TForm3>(&sound, log, settings);
    }
    void cleanup() { popup.reset(); }

    void choiceDecidesWhatShows_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("placesWindows");
        QTest::addColumn<bool>("popupShown");
        QTest::addColumn<bool>("noticeSent");
        // A stored 0 leaves the choice to placesWindows: the pop-up where windows can be placed, a
        // notice where they cannot. Rows 1, 2 and 3 pick the pop-up, the notice or both
        // regardless.
        QTest::addRow("X11, nothing chosen") << 0 << true << true << false;
        QTest::addRow("Wayland, nothing chosen") << 0 << false << false << true;
        QTest::addRow("own pop-up on Wayland") << 1 << false << true << false;
        QTest::addRow("notification on X11") << 2 << true << false << true;
        QTest::addRow("both") << 3 << true << true << true;
    }
    void choiceDecidesWhatShows() {
        QFETCH(int, stored);
        QFETCH(bool, placesWindows);
        QFETCH(bool, popupShown);
        QFETCH(bool, noticeSent);
        settings.popup_display = stored;
        AlertPresenter alerts(*popup, &notifier, settings, placesWindows, log);
        // The newline and carriage return split the summary from the body; this is step 1 of 5,
        // with sound on.
        alerts.popup_show(0, 0, "Planet Tick in:\n\r00:10:00", 1, 5, true);

        QCOMPARE(popup->isVisible(), popupShown);
        QCOMPARE(notifier.calls.size(), std::size_t{noticeSent ? 1u : 0u});
        if (noticeSent) {
            const AlertNotice& n = notifier.calls[0].notice;
            QCOMPARE(n.summary, std::string("Planet Tick in:"));
            QCOMPARE(n.body, std::string("00:10:00"));
            QCOMPARE(n.timeoutMs, 2500);
            QCOMPARE(notifier.calls[0].replaces, 0u);
            // Answering with an id marks the notice as shown, so no fallback line reaches the log.
            notifier.calls[0].shown(7);
        }
        // The sound as with the pop-up: steps 1 and 5 of five.
        QCOMPARE(runToEnd(), 5);
        QCOMPARE(sound.plays, 2);
        QVERIFY(log.lines.empty());
    }

    void eachKindReplacesItsOwnNotice() {
        settings.popup_display = 2;
        AlertPresenter alerts(*popup, &notifier, settings, true, log);
        alerts.popup_show(0, 0, "Planet Tick in:\n\r00:20:00", 1, 5, false);
        notifier.calls.back().shown(11);
        alerts.popup_show(0, 0, "Building Tick in:\n\r00:20:00", 0, 5, false);
        notifier.calls.back().shown(12);
        alerts.popup_show(0, 0, "Planet Tick in:\n\r00:10:00", 1, 5, false);
        notifier.calls.back().shown(11);
        alerts.popup_show(0, 0, "Building Tick in:\n\r00:10:00", 0, 5, false);
        std::vector<std::uint32_t> replaced;
        for (const auto& call : notifier.calls)
            replaced.push_back(call.replaces);
        // The first notice of each kind replaces nothing (0). The later planet and building
        // notices pass 11 and 12, the ids their own kind last received.
        QCOMPARE(replaced, (std::vector<std::uint32_t>{0, 0, 11, 12}));
        // Choice 2 with placeable windows sends notices only, so the pop-up never appears.
        QVERIFY(popup->isHidden());
    }

    void unansweredNoticeFallsBackToThePopupLoggedOnce() {
        settings.popup_display = 2;
        AlertPresenter alerts(*popup, &notifier, settings, false, log);
        for (int round = 0; round < 2; ++round) {
            alerts.popup_show(0, 0, "Starbase Tick in:\n\r00:00:30", 2, 5, true);
            QVERIFY(popup->isHidden());
            // The failed notice makes the same alert show in the pop-up, with the carriage return
            // dropped from its text. The second round fails again but logs nothing new.
            notifier.calls.back().failed("The name is not activatable");
            QVERIFY(popup->isVisible());
            QCOMPARE(popupText(), QStringLiteral("Starbase Tick in:\n00:00:30"));
            QCOMPARE(runToEnd(), 5);
        }
        QCOMPARE(log.lines.size(), std::size_t{1});
        QCOMPARE(log.lines[0], std::string(kFallBackLine) +
                                   "The name is not activatable); alerts show in the pop-up");
        // Two rounds of five steps, each sounding on steps 1 and 5, give four plays.
        QCOMPARE(sound.plays, 4);
    }

    void withoutNotificationsEveryAlertShowsInThePopup() {
        settings.popup_display = 2;
        // A null notifier sends every alert to the pop-up, with the later text replacing the
        // earlier, and the fallback is still logged only once.
        AlertPresenter alerts(*popup, nullptr, settings, true, log);
        alerts.popup_show(0, 0, "Building Tick in:\n\r00:30:00", 0, 5, false);
        alerts.popup_show(0, 0, "Building Tick in:\n\r00:20:00", 0, 5, false);
        QVERIFY(popup->isVisible());
        QCOMPARE(popupText(), QStringLiteral("Building Tick in:\n00:20:00"));
        QCOMPARE(log.lines.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(log.lines[0]).startsWith(QLatin1String(kFallBackLine)));
    }

    void popupIsAnnouncedByItsText() {
        AlertPresenter alerts(*popup, &notifier, settings, true, log);
        alerts.popup_show(0, 0, "Exotic Matter Tick in:\n\r00:00:30", 3, 5, false);
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(popup.get());
        QVERIFY(a11y);
        QCOMPARE(a11y->role(), QAccessible::AlertMessage);
        // The accessible name joins summary and body with a space where the text had its line
        // break.
        QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("Exotic Matter Tick in: 00:00:30"));
        QVERIFY(a11y->state().invisible == false);
    }
};

QTEST_MAIN(AlertPresenterTest)
#include "AlertPresenterTest.moc"
