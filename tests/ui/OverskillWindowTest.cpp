/*
 * Checks the overskilling calculator window: its fixed tool-window geometry, the position and text
 * of every label, and how the XP edit drives five computed values. Every test gets a fresh form
 * from init, built with default LocaleFacts, except the comma test, which builds its own. valuesOf
 * reads the five value labels by object name, and resultOf returns either those values or the
 * single problem line when the form shows one instead. Several tests also run
 * checks::clippedLabels after a change, because longer results such as negative numbers must still
 * fit their labels.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "tests/ui/CalculatorWindowChecks.h"
#include "ui/overskill_unit.h"

using namespace dudi;

namespace {

// Object names of the five computed value labels, in the same order as every expected list below:
// tactics, hit accuracy, maneuver, weaponry, engineering.
const char* const kValueLabels[] = {"tac_lbl", "ha_lbl", "man_lbl", "weap_lbl", "eng_lbl"};

// Reads each label's text with no null check, so a renamed label makes this dereference null
// instead of failing a comparison.
QStringList valuesOf(const Toverskill_frm& form) {
    QStringList values;
    for (const char* name : kValueLabels)
        values << form.findChild<QLabel*>(QString::fromLatin1(name))->text();
    return values;
}

// What the window shows for the XP: the five values, or the one line saying why it has none.
QStringList resultOf(const Toverskill_frm& form) {
    const auto* problem = form.findChild<QLabel*>(QStringLiteral("xp_problem"));
    // isVisibleTo asks whether the problem label would show inside the form, so this also works on
    // forms that were never shown on screen.
    if (problem->isVisibleTo(&form))
        return {problem->text()};
    return valuesOf(form);
}

// Values shown for zero XP and for an empty edit. Each XP amount adds the same offset to all five,
// for example 50 adds 0.0066 to each.
const QStringList kBase{"32.0000", "42.0000", "32.0000", "20.0000", "15.0000"};

} // namespace

class OverskillWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Toverskill_frm> m_form;

    QLineEdit* xp() const { return m_form->findChild<QLineEdit*>(QStringLiteral("xp_in")); }

private slots:
    // LocaleFacts{} gives the default formatting, which writes a point as the decimal separator.
    void init() { m_form = std::make_unique<Toverskill_frm>(LocaleFacts{}); }
    void cleanup() { m_form.reset(); }

    void isAFixedToolWindowAtItsPlace() {
        // The expected size and position are exact pixels, so any layout change to the form must
        // update them here.
        const QStringList problems = checks::toolWindowProblems(
            *m_form, QStringLiteral("overskill_frm"), QStringLiteral("Overskilling Calculator"),
            QSize(172, 112), QPoint(268, 123));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");
        QTest::addRow("Label1") << "Label1" << QPoint(8, 8) << "XP:";
        QTest::addRow("Label2") << "Label2" << QPoint(8, 32) << "Tactics:";
        QTest::addRow("tac_lbl") << "tac_lbl" << QPoint(88, 32) << "32.0000";
        QTest::addRow("Label3") << "Label3" << QPoint(8, 48) << "Hit accuracy:";
        QTest::addRow("ha_lbl") << "ha_lbl" << QPoint(88, 48) << "42.0000";
        QTest::addRow("Label4") << "Label4" << QPoint(8, 64) << "Maneuver:";
        QTest::addRow("man_lbl") << "man_lbl" << QPoint(88, 64) << "32.0000";
        QTest::addRow("Label5") << "Label5" << QPoint(8, 80) << "Weaponery:";
        QTest::addRow("weap_lbl") << "weap_lbl" << QPoint(88, 80) << "20.0000";
        QTest::addRow("Label6") << "Label6" << QPoint(8, 96) << "Engineering:";
        QTest::addRow("eng_lbl") << "eng_lbl" << QPoint(88, 96) << "15.0000";
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        auto* label = m_form->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->text(), text);
    }

    // The edit starts at "0", which produces the base values.
    void creationShowsZeroAndTheBases() {
        QCOMPARE(xp()->geometry(), QRect(40, 4, 129, 21));
        QCOMPARE(xp()->text(), QStringLiteral("0"));
        QCOMPARE(valuesOf(*m_form), kBase);
    }

    void labelsShowTheirTextWhole() {
        QStringList problems = checks::clippedLabels(*m_form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        // The smallest 32-bit integer gives the widest result; tactics becomes -281288.3579, and
        // the clipping check is run again because that text is much longer than the defaults.
        xp()->setText(QStringLiteral("-2147483648"));
        QCOMPARE(valuesOf(*m_form)[0], QStringLiteral("-281288.3579"));
        problems = checks::clippedLabels(*m_form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void editIsNamedByItsCaption() {
        // The XP caption is the edit's buddy, which is how the accessible name "XP:" is expected
        // to reach the edit, and the edit is the only stop in the tab order.
        QCOMPARE(m_form->findChild<QLabel*>(QStringLiteral("Label1"))->buddy(), xp());
        QCOMPARE(checks::accessibleName(xp()), QStringLiteral("XP:"));
        QCOMPARE(checks::tabOrder(*m_form), QStringList{"xp_in"});
    }

    void typingRecomputes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("values");
        // Each row expects all five values to move by the same offset from kBase: 50000 adds 6.55
        // and 1000000 adds 131.
        QTest::addRow("50") << "50"
                            << QStringList{"32.0066", "42.0066", "32.0066", "20.0066", "15.0066"};
        QTest::addRow("50000") << "50000"
                               << QStringList{"38.5500", "48.5500", "38.5500", "26.5500",
                                              "21.5500"};
        QTest::addRow("123456") << "123456"
                                << QStringList{"48.1727", "58.1727", "48.1727", "36.1727",
                                               "31.1727"};
        QTest::addRow("1000000") << "1000000"
                                 << QStringList{"163.0000", "173.0000", "163.0000", "151.0000",
                                                "146.0000"};
        // Negative XP is accepted and lowers every value, here by 0.0655.
        QTest::addRow("-500") << "-500"
                              << QStringList{"31.9345", "41.9345", "31.9345", "19.9345", "14.9345"};
        // Text that is not a whole number, a lone sign and a decimal all replace the five values
        // with one problem line instead of clearing them.
        QTest::addRow("12a") << "12a" << QStringList{"XP: not a whole number"};
        QTest::addRow("sign alone") << "-" << QStringList{"XP: not a whole number"};
        QTest::addRow("decimal") << "1.5" << QStringList{"XP: not a whole number"};
        // Eleven digits go past the 32-bit range and get a different message from malformed input.
        QTest::addRow("eleven digits") << "99999999999" << QStringList{"XP: too large"};
    }
    void typingRecomputes() {
        QFETCH(QString, typed);
        QFETCH(QStringList, values);
        // selectAll makes the typed keys replace the initial "0" instead of adding to it.
        xp()->selectAll();
        QTest::keyClicks(xp(), typed);
        QCOMPARE(xp()->text(), typed);
        QCOMPARE(resultOf(*m_form), values);
        const QStringList problems = checks::clippedLabels(*m_form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // The form is shown so that isVisible reflects real visibility. Bad XP hides the value labels
    // and their captions, such as Label2, and a valid value must bring them back and hide the
    // problem line.
    void mendingTheXpBringsTheRowsBack() {
        m_form->show();
        xp()->setText(QStringLiteral("12a"));
        QCOMPARE(resultOf(*m_form), QStringList{"XP: not a whole number"});
        for (const char* name : kValueLabels)
            QVERIFY(!m_form->findChild<QLabel*>(QString::fromLatin1(name))->isVisible());
        QVERIFY(!m_form->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        xp()->setText(QStringLiteral("50"));
        QCOMPARE(resultOf(*m_form),
                 (QStringList{"32.0066", "42.0066", "32.0066", "20.0066", "15.0066"}));
        QVERIFY(m_form->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        QVERIFY(!m_form->findChild<QLabel*>(QStringLiteral("xp_problem"))->isVisible());
    }

    void emptyEditShowsTheBases() {
        xp()->setText(QStringLiteral("50"));
        // With the cursor at the end, two Backspaces empty the edit, and an empty edit is expected
        // to count as zero rather than as a problem.
        xp()->setCursorPosition(2);
        QTest::keyClick(xp(), Qt::Key_Backspace);
        QTest::keyClick(xp(), Qt::Key_Backspace);
        QCOMPARE(xp()->text(), QString());
        QCOMPARE(valuesOf(*m_form), kBase);
    }

    void commaLocaleWritesACommma() {
        // The third LocaleFacts field supplies the decimal separator; the other fields are formats
        // that this test does not check.
        Toverskill_frm form(LocaleFacts{"HH:mm:ss", "dd.MM.yyyy", ",", "", ""});
        form.findChild<QLineEdit*>(QStringLiteral("xp_in"))->setText(QStringLiteral("50"));
        QCOMPARE(valuesOf(form),
                 (QStringList{"32,0066", "42,0066", "32,0066", "20,0066", "15,0066"}));
    }

    void keysThatOnlyMoveOrDeleteForwardsDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::addRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
        QTest::addRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier);
        QTest::addRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier);
        QTest::addRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier);
        QTest::addRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier);
        QTest::addRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier);
        QTest::addRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::addRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier);
        QTest::addRow("End") << int(Qt::Key_End) << int(Qt::NoModifier);
        QTest::addRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    }
    // The clipboard holds "9" so that a Shift+Insert paste that got through would change the text.
    // Every key in the table must leave the text, the cursor at 2 and the selection exactly as
    // they were.
    void keysThatOnlyMoveOrDeleteForwardsDoNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QGuiApplication::clipboard()->setText(QStringLiteral("9"));
        xp()->setText(QStringLiteral("1234"));
        xp()->setCursorPosition(2);
        QTest::keyClick(xp(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(xp()->text(), QStringLiteral("1234"));
        QCOMPARE(xp()->cursorPosition(), 2);
        QVERIFY(!xp()->hasSelectedText());
    }

    void typedCharactersStillArrive() {
        xp()->setText(QStringLiteral("1234"));
        xp()->setCursorPosition(2);
        QTest::keyClick(xp(), Qt::Key_Backspace);
        QCOMPARE(xp()->text(), QStringLiteral("134"));
        // A keypad digit carries KeypadModifier and must still be inserted, just like a plain
        // character.
        QTest::keyClick(xp(), Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(xp()->text(), QStringLiteral("1534"));
        // Letters and signs are not filtered at the key level; they reach the edit and only the
        // computation rejects them.
        QTest::keyClicks(xp(), QStringLiteral("a-"));
        QCOMPARE(xp()->text(), QStringLiteral("15a-34"));
        QCOMPARE(resultOf(*m_form), QStringList{"XP: not a whole number"});
    }

    void pastingStillWorks() {
        QGuiApplication::clipboard()->setText(QStringLiteral("50"));
        xp()->selectAll();
        // QKeySequence::Paste is the platform's standard paste shortcut, which must still paste
        // even though Shift+Insert is swallowed.
        QTest::keySequence(xp(), QKeySequence::Paste);
        QCOMPARE(xp()->text(), QStringLiteral("50"));
        QCOMPARE(valuesOf(*m_form)[0], QStringLiteral("32.0066"));
    }

    void filterPassesFocusBackspaceAndCharacters() {
        // xp_inKeyDown returns true for a key it swallows: Delete is swallowed, while Tab,
        // Backspace and a typed character are passed on.
        QVERIFY(Toverskill_frm::xp_inKeyDown(
            QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier)));
        QVERIFY(!Toverskill_frm::xp_inKeyDown(
            QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier)));
        QVERIFY(!Toverskill_frm::xp_inKeyDown(
            QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier)));
        QVERIFY(!Toverskill_frm::xp_inKeyDown(
            QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))));
    }

    void closingHidesAndKeepsTheContents() {
        m_form->show();
        xp()->setText(QStringLiteral("50000"));
        // close() returns true and only hides the form, so reopening it shows the same XP text and
        // the results computed from it.
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
        m_form->show();
        QCOMPARE(xp()->text(), QStringLiteral("50000"));
        QCOMPARE(valuesOf(*m_form)[4], QStringLiteral("21.5500"));
    }
};

QTEST_MAIN(OverskillWindowTest)
#include "OverskillWindowTest.moc"
