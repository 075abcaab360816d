// The options dialog's note beside "Use TNA icon" when the desktop has no notification area.

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>

#include "platform/VersionFetch.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeTray.h"
#include "tests/support/RecordingLog.h"
#include "ui/TrayAbsenceNote.h"
#include "ui/optunit.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// Hint that the box always carries. When the note shows, the box's description and tooltip are
// this hint, then ". ", then TrayAbsenceNote::text().
const QString kBoxHint = QStringLiteral("Display icon in the Systray, hide from taskbar");

} // namespace

// FakeTray's available flag stands in for the desktop's notification area and is flipped by tests
// while the dialog is open or hidden.
class OptionsTrayNoteTest : public QObject {
    Q_OBJECT

    TClockSettings m_settings;
    RecordingLog m_log;
    RecordingPageOpener m_pages;
    VersionFetch m_versions;
    FakeAutostart m_autostart;
    FakeTray m_tray;
    std::unique_ptr<TForm2> m_dialog;

    // The tray pointer is set after the services are built; passing nullptr gives a dialog with no
    // tray service, which creates no note label at all.
    void makeDialog(const TrayService* tray) {
        OptionsServices services{m_settings,
                                 m_log,
                                 [] {},
                                 m_pages,
                                 m_versions,
                                 m_autostart,
                                 [](ColourValue, QWidget*) { return std::optional<ColourValue>(); },
                                 [](const std::string&) {}};
        services.tray = tray;
        // Replaces any dialog built earlier, including the one from init.
        m_dialog = std::make_unique<TForm2>(std::move(services));
    }
    QCheckBox* box() { return m_dialog->findChild<QCheckBox*>(QStringLiteral("use_tna_icon")); }
    QLabel* sign() { return m_dialog->findChild<QLabel*>(QStringLiteral("use_tna_icon_note")); }
    // isVisibleTo asks whether the sign would show within the dialog, so it answers before and
    // after the dialog itself is shown.
    bool noteShown() { return sign()->isVisibleTo(m_dialog.get()); }
    // What a screen reader says of the box when it gets the focus.
    QString spokenForBox() {
        return QAccessible::queryAccessibleInterface(box())->text(QAccessible::Description);
    }
    void openDialog() {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

private slots:
    void init() {
        m_settings = TClockSettings{};
        // The tray is available by default, so tests that do not touch it expect no note.
        m_tray.available = true;
        makeDialog(&m_tray);
    }
    void cleanup() { m_dialog.reset(); }

    void noteFollowsBoxAndTray_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<bool>("noted");
        // Only a stored icon wanted with no tray gives the note; every other combination shows the
        // plain hint.
        QTest::addRow("icon wanted, no tray") << true << false << true;
        QTest::addRow("icon wanted, tray there") << true << true << false;
        QTest::addRow("no icon wanted, no tray") << false << false << false;
        QTest::addRow("no icon wanted, tray there") << false << true << false;
    }
    void noteFollowsBoxAndTray() {
        QFETCH(bool, stored);
        QFETCH(bool, trayAvailable);
        QFETCH(bool, noted);
        // Settings change after init built the dialog, yet the box must match them, so these
        // checks rely on the dialog reading the settings no earlier than when it is shown.
        m_settings.TNA_icon = stored;
        m_tray.available = trayAvailable;
        openDialog();
        QCOMPARE(box()->isChecked(), stored);
        QCOMPARE(noteShown(), noted);
        const QString spoken =
            noted ? kBoxHint + QStringLiteral(". ") + TrayAbsenceNote::text() : kBoxHint;
        QCOMPARE(spokenForBox(), spoken);
        QCOMPARE(box()->toolTip(), spoken);
    }

    // The sign says the same in its tip and to a screen reader, and sits beside the box inside
    // the group, clear of every other control.
    void signBesideTheBox() {
        m_settings.TNA_icon = true;
        m_tray.available = false;
        openDialog();
        QLabel* s = sign();
        QVERIFY(noteShown());
        // The sign must carry an icon, and its tooltip and accessible description must both be the
        // full note text.
        QVERIFY(!s->pixmap().isNull());
        QCOMPARE(s->toolTip(), TrayAbsenceNote::text());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(s);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("No notification area"));
        QCOMPARE(spoken->text(QAccessible::Description), TrayAbsenceNote::text());
        // The sign shares the box's parent and top edge and starts to the right of the box's right
        // edge.
        QCOMPARE(s->parentWidget(), box()->parentWidget());
        QCOMPARE(s->y(), box()->y());
        QVERIFY(s->x() > box()->geometry().right());
        auto* group = qobject_cast<QGroupBox*>(s->parentWidget());
        QVERIFY(group);
        QVERIFY(group->contentsRect().contains(s->geometry()));
        // Every other widget in the group, the box included, must stay clear of the sign; a
        // failure names the control that overlaps it.
        for (QWidget* other : group->findChildren<QWidget*>())
            if (other != s)
                QVERIFY2(!other->geometry().intersects(s->geometry()),
                         qPrintable(other->objectName()));
    }

    // Space on the focused box turns it on and off; the note goes with it before Apply.
    void keyboardToggleShowsAndHidesTheNote() {
        m_tray.available = false;
        openDialog();
        // Default settings leave the box unchecked, so no note shows at first.
        QVERIFY(!noteShown());
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_Space);
        QVERIFY(box()->isChecked());
        QVERIFY(noteShown());
        QVERIFY(spokenForBox().endsWith(TrayAbsenceNote::text()));
        QTest::keyClick(box(), Qt::Key_Space);
        QVERIFY(!noteShown());
        QCOMPARE(spokenForBox(), kBoxHint);
        // Toggling changes only the dialog; the settings stay off because nothing was applied.
        QVERIFY(!m_settings.TNA_icon);
    }

    // A notification area that starts or stops while the dialog is open.
    void trayComingAndGoingWhileOpen() {
        m_settings.TNA_icon = true;
        m_tray.available = false;
        openDialog();
        QVERIFY(noteShown());
        m_tray.available = true;
        // QTRY polls for up to three seconds, so the open dialog must notice the tray change by
        // itself, with no call from the test.
        QTRY_VERIFY_WITH_TIMEOUT(!noteShown(), 3000);
        m_tray.available = false;
        QTRY_VERIFY_WITH_TIMEOUT(noteShown(), 3000);
    }

    // A closed dialog stops asking; the next show asks at once.
    void closedDialogAsksAgainAtShow() {
        m_settings.TNA_icon = true;
        m_tray.available = false;
        openDialog();
        m_dialog->hide();
        m_tray.available = true;
        QTest::qWait(1500);
        // isHidden reads the sign's own hidden flag, which still shows the state from before the
        // dialog closed even though the tray came back.
        QVERIFY(!sign()->isHidden());
        openDialog();
        // No polling here: the note must already be gone right after show.
        QVERIFY(!noteShown());
    }

    // Without a tray service the dialog says nothing about the tray.
    void withoutTrayServiceNoNote() {
        // Replaces the dialog from init with one that has no tray service, so sign() finds no
        // label and returns null.
        makeDialog(nullptr);
        m_settings.TNA_icon = true;
        openDialog();
        QVERIFY(!sign());
        QCOMPARE(spokenForBox(), kBoxHint);
    }
};

QTEST_MAIN(OptionsTrayNoteTest)
#include "OptionsTrayNoteTest.moc"
