/*
 * Tests the cloaking calculator form Tcloak_frm from the outside, by finding its controls by
 * object name, typing into them, moving the slider and reading the six-row grid back as text. init
 * builds a fresh form with default LocaleFacts before every test slot and cleanup destroys it, so
 * no edit or slider position carries over between slots. rowsOf turns the grid into one string per
 * row so that a whole table is compared in one QCOMPARE. The shared checks in
 * CalculatorWindowChecks.h cover the window's kind and place, clipped labels, tab order and
 * accessible names. Each *_data slot supplies the rows that its test of the same name runs once
 * per row.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "tests/support/Typing.h"
#include "tests/ui/CalculatorWindowChecks.h"
#include "ui/Unit4_Cloak.h"

using namespace dudi;
using dudi::fakes::retype;

namespace {

// Locale facts whose third field is a comma; commaLocaleReadsAndWritesWithAComma builds its own
// form from them, and the other fields are left as given.
const LocaleFacts kComma{"HH:mm:ss", "dd.MM.yyyy", ",", "", ""};

// The six rows of the grid as "single / x3".
QStringList rowsOf(const Tcloak_frm& form) {
    // Each row reads as "<single cell> / <x3 cell>", for example "67.00% / 96.41%". A row whose
    // two cells are empty reads " / ".
    const auto* grid = form.findChild<QTableWidget*>(QStringLiteral("CloakData"));
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row)
        rows << grid->item(row, 0)->text() + QStringLiteral(" / ") + grid->item(row, 1)->text();
    return rows;
}

// The expectation used when every terrain row shows the same pair.
QStringList sixTimes(const QString& cell) {
    return QStringList(6, cell);
}

// The table the form shows straight after creation with size 33, skill 10 and no device. The same
// list is what gridIsNotEditable, editThatCannotBeRead... and the key test expect to see again
// after their changes are undone.
const QStringList kAfterCreation{"67.00% / 96.41%", "34.00% / 71.25%", "0.00% / 0.00%",
                                 "0.00% / 0.00%",   "0.00% / 0.00%",   "0.00% / 0.00%"};

} // namespace

class CloakWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tcloak_frm> m_form;

    // Finds a child by object name. The result is null when no child has that name, and the
    // accessors below do not check for it.
    template <typename T> T* child(const char* name) const {
        return m_form->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* size() const { return child<QLineEdit>("ShipSizeBox"); }
    QLineEdit* skill() const { return child<QLineEdit>("CloakSkillBox"); }
    QSlider* device() const { return child<QSlider>("CDev_bar"); }
    QTableWidget* grid() const { return child<QTableWidget>("CloakData"); }
    QString deviceText() const { return child<QLabel>("CDev_lbl")->text(); }

private slots:
    // Default-constructed LocaleFacts, so that the expected texts use a decimal point.
    void init() { m_form = std::make_unique<Tcloak_frm>(LocaleFacts{}); }
    void cleanup() { m_form.reset(); }

    void isAFixedToolWindowAtItsPlace() {
        const QStringList problems = checks::toolWindowProblems(
            *m_form, QStringLiteral("cloak_frm"), QStringLiteral("Cloaking Calculator"),
            QSize(222, 292), QPoint(223, 163));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addRow("ShipSizeBox") << "ShipSizeBox" << QRect(8, 24, 97, 21);
        QTest::addRow("CloakSkillBox") << "CloakSkillBox" << QRect(112, 24, 105, 21);
        QTest::addRow("CDev_bar") << "CDev_bar" << QRect(104, 48, 118, 33);
        QTest::addRow("CloakData") << "CloakData" << QRect(8, 104, 209, 185);
        // Labels are given an empty size: controls() compares only their top-left corner, and
        // clippedLabels checks whether their text fits.
        QTest::addRow("Label1") << "Label1" << QRect(QPoint(8, 8), QSize());
        QTest::addRow("Label2") << "Label2" << QRect(QPoint(112, 8), QSize());
        QTest::addRow("Label3") << "Label3" << QRect(QPoint(16, 56), QSize());
        QTest::addRow("CDev_lbl") << "CDev_lbl" << QRect(QPoint(24, 80), QSize());
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // Shown first so that each geometry is compared as it is laid out on screen.
        m_form->show();
        QWidget* w = m_form->findChild<QWidget*>(name);
        QVERIFY(w);
        // Labels are compared by position only; every other control is compared by its whole
        // rectangle.
        if (qobject_cast<QLabel*>(w))
            QCOMPARE(w->pos(), geometry.topLeft());
        else
            QCOMPARE(w->geometry(), geometry);
    }

    void creationLeavesSize33Skill10AndNoDevice() {
        QCOMPARE(size()->text(), QStringLiteral("33"));
        QCOMPARE(skill()->text(), QStringLiteral("10"));
        // Three slider positions, 0 to 2, each with its own device name; labelsShowTheirTextWhole
        // and workedTables step through all three.
        QCOMPARE(device()->minimum(), 0);
        QCOMPARE(device()->maximum(), 2);
        QCOMPARE(device()->value(), 0);
        QCOMPARE(device()->orientation(), Qt::Horizontal);
        QCOMPARE(deviceText(), QStringLiteral("No Cloaking Device"));
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("Size"));
        QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Skill"));
        QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("Cloaking Device"));
        QCOMPARE(rowsOf(*m_form), kAfterCreation);
    }

    void gridHasItsFixedCells() {
        QCOMPARE(grid()->rowCount(), 6);
        QCOMPARE(grid()->columnCount(), 2);
        QCOMPARE(grid()->horizontalHeaderItem(0)->text(), QStringLiteral("single"));
        QCOMPARE(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("x3"));
        const QStringList terrains{"Energy", "Viral Cloud", "Nebula", "Asteroids", "Space", "EM"};
        for (int row = 0; row < 6; ++row)
            QCOMPARE(grid()->verticalHeaderItem(row)->text(), terrains[row]);
    }

    void gridIsNotEditable() {
        m_form->show();
        QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 2; ++column)
                QVERIFY(!(grid()->item(row, column)->flags() & Qt::ItemIsEditable));
        // A cell is made current first so that F2 and the typed "12" have a target; the table must
        // still equal kAfterCreation afterwards.
        grid()->setCurrentCell(0, 0);
        QTest::keyClick(grid()->viewport(), Qt::Key_F2);
        QTest::keyClicks(grid(), QStringLiteral("12"));
        QCOMPARE(rowsOf(*m_form), kAfterCreation);
    }

    void gridShowsEveryCellWhole() {
        m_form->show();
        // Two 64-pixel columns beside the row header and six 24-pixel rows under the column
        // header, plus the frame on both sides, must fit inside the grid.
        const int cellsWidth = grid()->verticalHeader()->width() + 2 * 64;
        const int cellsHeight = grid()->horizontalHeader()->height() + 6 * 24;
        QVERIFY(cellsWidth + 2 * grid()->frameWidth() <= grid()->width());
        QVERIFY(cellsHeight + 2 * grid()->frameWidth() <= grid()->height());
        const QFontMetrics metrics(grid()->font());
        // Each sample text plus 6 pixels must fit one 64-pixel column. Examples are the widest
        // percentage, the two longest terrain names and a column header.
        for (const char* text : {"100.00%", "Viral Cloud", "Asteroids", "single"})
            QVERIFY2(metrics.horizontalAdvance(QString::fromLatin1(text)) + 6 <= 64, text);
    }

    void labelsShowTheirTextWhole() {
        // The device label's text changes with the slider, so each of the three positions is
        // checked for clipping.
        for (int position = 0; position < 3; ++position) {
            device()->setValue(position);
            const QStringList problems = checks::clippedLabels(*m_form);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        }
    }

    void tabOrderIsSkillGridSizeDevice() {
        // The expected order is skill, grid, size, device, which is not the order of the controls
        // on screen.
        QCOMPARE(checks::tabOrder(*m_form),
                 (QStringList{"CloakSkillBox", "CloakData", "ShipSizeBox", "CDev_bar"}));
        // With Tab navigation off, Tab leaves the grid for the next control instead of moving from
        // cell to cell.
        QVERIFY(!grid()->tabKeyNavigation());
    }

    void controlsAreNamedByTheirCaptions() {
        // Each caption is the buddy of its control, and the screen reader's name for the control
        // equals the caption.
        QCOMPARE(child<QLabel>("Label1")->buddy(), size());
        QCOMPARE(child<QLabel>("Label2")->buddy(), skill());
        QCOMPARE(child<QLabel>("Label3")->buddy(), device());
        QCOMPARE(checks::accessibleName(size()), QStringLiteral("Size"));
        QCOMPARE(checks::accessibleName(skill()), QStringLiteral("Skill"));
        QCOMPARE(checks::accessibleName(device()), QStringLiteral("Cloaking Device"));
    }

    void workedTables_data() {
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("skillText");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QStringList>("rows");
        // In every expected row, x3 equals 1-(1-p)^3 of the single value p. For example, 30.00%
        // gives 1-0.7^3 = 65.70% and 67.00% gives 1-0.33^3 = 96.41%.
        QTest::addRow("standard device")
            << "33"
            << "10" << 1 << "Standard Cloaking Device"
            << QStringList{"97.00% / 100.00%", "64.00% / 95.33%", "30.00% / 65.70%",
                           "30.00% / 65.70%",  "30.00% / 65.70%", "30.00% / 65.70%"};
        QTest::addRow("advanced device")
            << "33"
            << "10" << 2 << "Advanced Cloaking Device"
            << QStringList{"100.00% / 100.00%", "74.00% / 98.24%", "40.00% / 78.40%",
                           "40.00% / 78.40%",   "40.00% / 78.40%", "40.00% / 78.40%"};
        QTest::addRow("size 100, skill 50")
            << "100"
            << "50" << 0 << "No Cloaking Device"
            << QStringList{"80.00% / 99.20%", "60.00% / 93.60%", "20.00% / 48.80%",
                           "0.00% / 0.00%",   "0.00% / 0.00%",   "0.00% / 0.00%"};
        // A skill of 0 and an empty skill are expected to give the same rows.
        QTest::addRow("skill 0 counts as 1")
            << "5"
            << "0" << 0 << "No Cloaking Device"
            << QStringList{"50.00% / 87.50%", "0.00% / 0.00%", "0.00% / 0.00%",
                           "0.00% / 0.00%",   "0.00% / 0.00%", "0.00% / 0.00%"};
        QTest::addRow("empty skill counts as 1")
            << "5"
            << "" << 0 << "No Cloaking Device"
            << QStringList{"50.00% / 87.50%", "0.00% / 0.00%", "0.00% / 0.00%",
                           "0.00% / 0.00%",   "0.00% / 0.00%", "0.00% / 0.00%"};
        // An empty or negative size, or a negative skill, is expected to give 100% in every cell,
        // whatever the device.
        QTest::addRow("empty size") << ""
                                    << "10" << 1 << "Standard Cloaking Device"
                                    << sixTimes(QStringLiteral("100.00% / 100.00%"));
        QTest::addRow("negative size")
            << "-33"
            << "10" << 0 << "No Cloaking Device" << sixTimes(QStringLiteral("100.00% / 100.00%"));
        QTest::addRow("negative skill") << "33"
                                        << "-10" << 1 << "Standard Cloaking Device"
                                        << sixTimes(QStringLiteral("100.00% / 100.00%"));
        // The "capped" rows push size up or skill down until every row shows the same pair, and
        // that pair depends on the device. Without a device it is 0.00%, with the standard device
        // 30.00% / 65.70%, and with the advanced device 40.00% / 78.40%.
        QTest::addRow("capped, no device")
            << "1e6"
            << "10" << 0 << "No Cloaking Device" << sixTimes(QStringLiteral("0.00% / 0.00%"));
        QTest::addRow("capped, standard") << "1e6"
                                          << "10" << 1 << "Standard Cloaking Device"
                                          << sixTimes(QStringLiteral("30.00% / 65.70%"));
        QTest::addRow("capped, advanced") << "33"
                                          << "0.001" << 2 << "Advanced Cloaking Device"
                                          << sixTimes(QStringLiteral("40.00% / 78.40%"));
    }
    void workedTables() {
        QFETCH(QString, sizeText);
        QFETCH(QString, skillText);
        QFETCH(int, position);
        QFETCH(QString, deviceName);
        QFETCH(QStringList, rows);
        m_form->show();
        // Both edits are retyped before the slider is set, so that the expected rows reflect all
        // three inputs.
        retype(size(), sizeText);
        retype(skill(), skillText);
        device()->setValue(position);
        QCOMPARE(deviceText(), deviceName);
        QCOMPARE(rowsOf(*m_form), rows);
    }

    void editThatCannotBeReadSaysWhyAcrossTheFirstRow_data() {
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("skillText");
        QTest::addColumn<QString>("problem");
        QTest::addRow("letters for size") << "big"
                                          << "10"
                                          << "Size: not a number";
        QTest::addRow("letters for skill") << "5"
                                           << "abc"
                                           << "Skill: not a number";
        QTest::addRow("size beyond a double") << "1e400"
                                              << "10"
                                              << "Size: too large";
        QTest::addRow("skill beyond a double") << "5"
                                               << "-1e999"
                                               << "Skill: too large";
    }
    void editThatCannotBeReadSaysWhyAcrossTheFirstRow() {
        QFETCH(QString, sizeText);
        QFETCH(QString, skillText);
        QFETCH(QString, problem);
        m_form->show();
        retype(size(), sizeText);
        retype(skill(), skillText);
        // Both cells of every row are expected to be empty, and the first row starts with the
        // problem. For example, "Size: not a number / ".
        QStringList expected = sixTimes(QStringLiteral(" / "));
        expected[0] = problem + expected[0];
        QCOMPARE(rowsOf(*m_form), expected);
        // The message's cell spans both columns of the first row, and the text must be narrower
        // than the spanned cell.
        QCOMPARE(grid()->columnSpan(0, 0), 2);
        // The whole text fits the two cells it spans.
        const QFontMetrics metrics(grid()->font());
        QVERIFY(metrics.horizontalAdvance(problem) <
                grid()->visualRect(grid()->model()->index(0, 0)).width());
        // Mending the edit brings the table back, cell by cell.
        retype(size(), QStringLiteral("33"));
        retype(skill(), QStringLiteral("10"));
        QCOMPARE(rowsOf(*m_form), kAfterCreation);
        // The span is taken back once both edits read again.
        QCOMPARE(grid()->columnSpan(0, 0), 1);
    }

    void movingTheTrackBarByKeyRewritesDeviceAndTable() {
        m_form->show();
        device()->setFocus();
        // Right moves the slider from 0 to 1 and End moves it to its maximum of 2. Each move must
        // rewrite both the device label and the table at once.
        QTest::keyClick(device(), Qt::Key_Right);
        QCOMPARE(device()->value(), 1);
        QCOMPARE(deviceText(), QStringLiteral("Standard Cloaking Device"));
        QCOMPARE(rowsOf(*m_form)[0], QStringLiteral("97.00% / 100.00%"));
        QTest::keyClick(device(), Qt::Key_End);
        QCOMPARE(device()->value(), 2);
        QCOMPARE(deviceText(), QStringLiteral("Advanced Cloaking Device"));
        QCOMPARE(rowsOf(*m_form)[1], QStringLiteral("74.00% / 98.24%"));
        // Home returns the slider to 0, which must restore the table exactly as it was after
        // creation.
        QTest::keyClick(device(), Qt::Key_Home);
        QCOMPARE(deviceText(), QStringLiteral("No Cloaking Device"));
        QCOMPARE(rowsOf(*m_form), kAfterCreation);
    }

    void halvesRoundAwayFromZero() {
        // The expected texts pin how the last shown digit is rounded. Under rounding to even,
        // 66.63% would read 66.62%.
        retype(size(), QStringLiteral("33.125"));
        QCOMPARE(grid()->item(0, 0)->text(), QStringLiteral("66.88%"));
        retype(size(), QStringLiteral("33.375"));
        QCOMPARE(grid()->item(0, 0)->text(), QStringLiteral("66.63%"));
    }

    void commaLocaleReadsAndWritesWithAComma() {
        // A form on the stack built with comma facts, never shown, so nothing here depends on
        // m_form.
        Tcloak_frm form(kComma);
        QCOMPARE(rowsOf(form)[0], QStringLiteral("67,00% / 96,41%"));
        auto* sizeBox = form.findChild<QLineEdit*>(QStringLiteral("ShipSizeBox"));
        retype(sizeBox, QStringLiteral("33,125"));
        QCOMPARE(rowsOf(form)[0], QStringLiteral("66,88% / 96,37%"));
        // With comma facts, a decimal point is not read. The first row then shows the size error
        // and an empty x3 cell.
        retype(sizeBox, QStringLiteral("33.125"));
        QCOMPARE(rowsOf(form)[0], QStringLiteral("Size: not a number / "));
    }

    void closingHidesAndKeepsTheContents() {
        m_form->show();
        retype(size(), QStringLiteral("100"));
        device()->setValue(2);
        // close() must return true and only hide the form; the form object and its edits, slider
        // and table stay as they were.
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
        // Shown again, the form must still hold the size, device and first row that were set
        // before closing.
        m_form->show();
        QCOMPARE(size()->text(), QStringLiteral("100"));
        QCOMPARE(deviceText(), QStringLiteral("Advanced Cloaking Device"));
        QCOMPARE(rowsOf(*m_form)[0], QStringLiteral("40.00% / 78.40%"));
    }
};

QTEST_MAIN(CloakWindowTest)
#include "CloakWindowTest.moc"
