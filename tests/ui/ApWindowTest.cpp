/*
 * Drives the AP calculator window through a fake clock and checks its layout, its accessibility
 * and the status line it computes. init builds a fresh Tapform for each test, with the clock at
 * 12:03:00 and default locale facts, and cleanup destroys it, so text typed in one test never
 * reaches the next. The helpers find controls by object name. The tests change the two edits
 * either with key events or with setText, then read the stat label. The status line gives the tick
 * count, the wait as hours:minutes:seconds, and the local time when the wait ends, in the form's
 * time format.
 */
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "tests/support/FakeServices.h"
#include "tests/support/Typing.h"
#include "tests/ui/CalculatorWindowChecks.h"
#include "ui/ap_Unit1.h"

using namespace dudi;
using namespace dudi::fakes;

class ApWindowTest : public QObject {
    Q_OBJECT

    FakeClock m_clock;
    // Rebuilt by init for every test function and released in cleanup.
    std::unique_ptr<Tapform> m_form;

    // Finds a descendant by object name; findChild yields nullptr when nothing matches, and the
    // helpers below use the result unchecked, so every name passed here must exist on the form.
    template <typename T> T* child(const char* name) const {
        return m_form->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* curap() const { return child<QLineEdit>("curap"); }
    QLineEdit* maxap() const { return child<QLineEdit>("maxap"); }
    // The text of the status label, which the tests compare as whole lines.
    QString stat() const { return child<QLabel>("stat")->text(); }

private slots:
    void init() {
        // 12:03:00 lies three minutes before a tick, and ticks come every six minutes, which is
        // why a single tick in the expected lines is 00:03:00 away.
        m_clock.local = localAt(12, 3, 0);
        // The form keeps reading m_clock after it is built: tests that move the time later get
        // results that follow the new time.
        m_form = std::make_unique<Tapform>(m_clock, LocaleFacts{});
    }
    void cleanup() { m_form.reset(); }

    void isAFixedToolWindowAtItsPlace() {
        // Passes the expected object name, caption, size and position; the returned list is empty
        // when all of them match, and otherwise it is joined into the failure message.
        const QStringList problems = checks::toolWindowProblems(
            *m_form, QStringLiteral("apform"), QStringLiteral("Brindlewicks Ap-Calculator 1.2"),
            QSize(296, 60), QPoint(211, 145));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // One row per control: object name, expected geometry and initial text; an invalid QRect()
    // means that row's geometry is not compared.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addRow("Label1") << "Label1" << QRect() << "current ap";
        QTest::addRow("curap") << "curap" << QRect(16, 16, 121, 21) << "0";
        QTest::addRow("Label2") << "Label2" << QRect() << "desired AP";
        QTest::addRow("maxap") << "maxap" << QRect(168, 16, 121, 21) << "5000";
        QTest::addRow("stat") << "stat" << QRect() << "stat";
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // Compared after show, so the geometry checked is the one the visible window has.
        m_form->show();
        QWidget* w = m_form->findChild<QWidget*>(name);
        QVERIFY(w);
        // Edits and labels are told apart by cast, so only QLineEdit and QLabel names belong in
        // the data table.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(edit->text(), text);
        else
            QCOMPARE(qobject_cast<QLabel*>(w)->text(), text);
        if (geometry.isValid())
            QCOMPARE(w->geometry(), geometry);
    }

    // Checks where the labels sit, then repeats the clipping check with the widest text the status
    // line can produce.
    void labelsSitAtTheirPlacesAndShowTheirTextWhole() {
        QCOMPARE(child<QLabel>("Label1")->pos(), QPoint(16, 0));
        QCOMPARE(child<QLabel>("Label2")->pos(), QPoint(168, 0));
        QCOMPARE(child<QLabel>("stat")->pos(), QPoint(16, 40));
        QStringList problems = checks::clippedLabels(*m_form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));

        // The longest line there is, in a 12-hour locale, still fits and is shown whole.
        Tapform wide(m_clock, LocaleFacts{"hh:mm:ss AP", "M/d/yyyy", ".", "AM", "PM"});
        // These two values differ by 4294967295 AP, more than a 32-bit int holds, which gives the
        // longest tick and hour counts; with hh and AP the end time also gains a leading zero and
        // a suffix.
        wide.findChild<QLineEdit*>(QStringLiteral("curap"))->setText(QStringLiteral("-2147483648"));
        wide.findChild<QLineEdit*>(QStringLiteral("maxap"))->setText(QStringLiteral("2147483647"));
        QCOMPARE(wide.findChild<QLabel*>(QStringLiteral("stat"))->text(),
                 QStringLiteral("178956971ticks, 17895697:03:00 (01:06:00 PM)"));
        // Any label that cannot show its whole text shows up in this list.
        problems = checks::clippedLabels(wide);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void tabVisitsDesiredThenCurrent() {
        // Desired comes first in Tab order, even though current sits to its left at x 16 against
        // 168.
        QCOMPARE(checks::tabOrder(*m_form), (QStringList{"maxap", "curap"}));
    }

    void editsAreNamedByTheirCaptions() {
        // Buddies tie each caption to its edit, and the accessible names must match the caption
        // text exactly, capitals included.
        QCOMPARE(child<QLabel>("Label1")->buddy(), curap());
        QCOMPARE(child<QLabel>("Label2")->buddy(), maxap());
        QCOMPARE(checks::accessibleName(curap()), QStringLiteral("current ap"));
        QCOMPARE(checks::accessibleName(maxap()), QStringLiteral("desired AP"));
    }

    // Show, hide and show again must not compute anything: the label keeps its placeholder until
    // an edit's text actually changes, and Key_End only moves the cursor.
    void statShowsStatUntilTheFirstChange() {
        m_form->show();
        m_form->hide();
        m_form->show();
        QCOMPARE(stat(), QStringLiteral("stat"));
        QTest::keyClick(maxap(), Qt::Key_End);
        QCOMPARE(stat(), QStringLiteral("stat"));
        // 5000 becomes 50000: ceil(50000/24) = 2084 ticks, and 3 + 2083 × 6 = 12501 minutes =
        // 208:21:00, ending at 04:24.
        QTest::keyClicks(maxap(), QStringLiteral("0"));
        QCOMPARE(stat(), QStringLiteral("2084ticks, 208:21:00 (04:24:00)"));
    }

    // Worked example: going from 0 to 5000 at 12:03 needs ceil(5000/24) = 209 ticks; the first
    // comes at 12:06 and each later one six minutes after it, so 3 + 208 × 6 = 1251 minutes =
    // 20:51:00, ending at 08:54 the next morning.
    void typingRecomputes_data() {
        QTest::addColumn<LocalMs>("now");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("desired");
        QTest::addColumn<QString>("line");
        QTest::addRow("worked example") << localAt(12, 3, 0) << "0"
                                        << "5000"
                                        << "209ticks, 20:51:00 (08:54:00)";
        // When current is already at or above desired there are zero ticks, and the line shows the
        // clock time itself with the milliseconds dropped.
        QTest::addRow("nothing to wait for") << localAt(9, 15, 42, 700) << "300"
                                             << "200"
                                             << "0ticks, 00:00:00 (09:15:42)";
        QTest::addRow("one AP") << localAt(12, 3, 0) << "0"
                                << "1"
                                << "1ticks, 00:03:00 (12:06:00)";
        // 24 AP still fit in one tick; 25 need a second tick, which adds six minutes and makes
        // 00:09:00.
        QTest::addRow("twenty-four AP") << localAt(12, 3, 0) << "0"
                                        << "24"
                                        << "1ticks, 00:03:00 (12:06:00)";
        QTest::addRow("twenty-five AP") << localAt(12, 3, 0) << "0"
                                        << "25"
                                        << "2ticks, 00:09:00 (12:12:00)";
        // At exactly 12:06:00 the tick on the boundary does not count, so the next one is a full
        // six minutes away.
        QTest::addRow("on a boundary") << localAt(12, 6, 0) << "0"
                                       << "1"
                                       << "1ticks, 00:06:00 (12:12:00)";
        QTest::addRow("over a day") << localAt(12, 3, 0) << "0"
                                    << "10000"
                                    << "417ticks, 41:39:00 (05:42:00)";
        // The difference of 4294967295 is taken whole: ceil of it over 24 is 178956971 ticks, and
        // 3 + 178956970 × 6 = 1073741823 minutes gives 17895697 hours and 3 minutes.
        QTest::addRow("32-bit extremes") << localAt(12, 3, 0) << "-2147483648"
                                         << "2147483647"
                                         << "178956971ticks, 17895697:03:00 (13:06:00)";
        // Both $ and 0x mark hexadecimal: 0x3E - $1F = 62 - 31 = 31 AP, which takes two ticks.
        QTest::addRow("hexadecimal") << localAt(12, 3, 0) << "$1F"
                                     << "0x3E"
                                     << "2ticks, 00:09:00 (12:12:00)";
        // Leading blanks are accepted: 36 - 12 = 24 AP, one tick.
        QTest::addRow("leading blanks") << localAt(12, 3, 0) << "  12"
                                        << "36"
                                        << "1ticks, 00:03:00 (12:06:00)";
    }
    void typingRecomputes() {
        QFETCH(LocalMs, now);
        QFETCH(QString, current);
        QFETCH(QString, desired);
        QFETCH(QString, line);
        m_clock.local = now;
        m_form->show();
        // Current is set before desired, so the line compared is the result after the last change.
        retype(curap(), current);
        retype(maxap(), desired);
        QCOMPARE(stat(), line);
    }

    // Each row names the edit that gets the text; a value above 2147483647 reads as too large, not
    // as "not a number", and a trailing blank, unlike a leading one, is rejected.
    void textThatIsNoIntegerSaysWhy_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addRow("letter in current") << "curap"
                                           << "1a"
                                           << "current ap: not a whole number";
        QTest::addRow("letter in desired") << "maxap"
                                           << "x"
                                           << "desired AP: not a whole number";
        QTest::addRow("decimal") << "maxap"
                                 << "12.5"
                                 << "desired AP: not a whole number";
        QTest::addRow("empty current") << "curap"
                                       << ""
                                       << "current ap: empty";
        QTest::addRow("empty desired") << "maxap"
                                       << ""
                                       << "desired AP: empty";
        QTest::addRow("trailing blank") << "maxap"
                                        << "12 "
                                        << "desired AP: not a whole number";
        QTest::addRow("beyond 32 bits") << "maxap"
                                        << "2147483648"
                                        << "desired AP: too large";
        QTest::addRow("eleven digits") << "maxap"
                                       << "99999999999"
                                       << "desired AP: too large";
    }
    // Each text arrives in one change, as a paste would bring it; no earlier answer stays.
    void textThatIsNoIntegerSaysWhy() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, line);
        retype(maxap(), QStringLiteral("5000"));
        QCOMPARE(stat(), QStringLiteral("209ticks, 20:51:00 (08:54:00)"));
        // setText brings the whole string in one change; the row's object name goes back to
        // Latin-1 for the child lookup.
        child<QLineEdit>(edit.toLatin1().constData())->setText(text);
        QCOMPARE(stat(), line);
        // Error lines must fit in the label without clipping, just as computed lines do.
        const QStringList problems = checks::clippedLabels(*m_form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // A letter after 5000 turns the line into an error; Backspace restores the text 5000 and the
    // computed line returns, so an error does not linger.
    void typingALetterSaysWhyAndMendingItAnswersAgain() {
        retype(maxap(), QStringLiteral("5000"));
        QTest::keyClick(maxap(), Qt::Key_End);
        QTest::keyClick(maxap(), Qt::Key_A);
        QCOMPARE(maxap()->text(), QStringLiteral("5000a"));
        QCOMPARE(stat(), QStringLiteral("desired AP: not a whole number"));
        QTest::keyClick(maxap(), Qt::Key_Backspace);
        QCOMPARE(stat(), QStringLiteral("209ticks, 20:51:00 (08:54:00)"));
    }

    // Moving the clock to 12:07:30 and letting events run for 50 ms leaves the line as it was;
    // only the next edit change reads the clock again.
    void readsTheClockAtEachChangeOnly() {
        retype(maxap(), QStringLiteral("24"));
        QCOMPARE(stat(), QStringLiteral("1ticks, 00:03:00 (12:06:00)"));
        // From 12:07:30 the next tick is at 12:12:00, 4.5 minutes away, and 23 AP fit in that one
        // tick.
        m_clock.local = localAt(12, 7, 30);
        QTest::qWait(50);
        QCOMPARE(stat(), QStringLiteral("1ticks, 00:03:00 (12:06:00)"));
        retype(maxap(), QStringLiteral("23"));
        QCOMPARE(stat(), QStringLiteral("1ticks, 00:04:30 (12:12:00)"));
    }

    // A locale using h and AP prints the end hour without a leading zero and with the AM suffix.
    void twelveHourLocale() {
        Tapform form(m_clock, LocaleFacts{"h:mm:ss AP", "M/d/yyyy", ".", "AM", "PM"});
        auto* desired = form.findChild<QLineEdit*>(QStringLiteral("maxap"));
        retype(desired, QStringLiteral("5000"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("stat"))->text(),
                 QStringLiteral("209ticks, 20:51:00 (8:54:00 AM)"));
    }

    // close() only hides the window: the edits keep their text, and the line still holds the
    // answer for 4900 AP, which is ceil(4900/24) = 205 ticks, 3 + 204 × 6 = 1227 minutes =
    // 20:27:00, ending at 08:30.
    void closingHidesAndKeepsTheContents() {
        m_form->show();
        retype(curap(), QStringLiteral("100"));
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
        m_form->show();
        QCOMPARE(curap()->text(), QStringLiteral("100"));
        QCOMPARE(maxap()->text(), QStringLiteral("5000"));
        QCOMPARE(stat(), QStringLiteral("205ticks, 20:27:00 (08:30:00)"));
    }
};

QTEST_MAIN(ApWindowTest)
#include "ApWindowTest.moc"
