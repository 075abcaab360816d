// A closed tool window gives its native window back and keeps what the player typed; a
// minimised one keeps everything.

#include <QLineEdit>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "tests/support/Typing.h"
#include "ui/Unit4_Cloak.h"
#include "ui/WindowBuffers.h"

using namespace dudi;

// Registers a Tcloak_frm with releaseBuffersWhenHidden. The tests check that closing or hiding it
// releases its native window and backing store while text, grid and position survive, and that
// minimising or hiding and reshowing at once keeps them.
class WindowBuffersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tcloak_frm> m_form;

    QLineEdit* size() const { return m_form->findChild<QLineEdit*>(QStringLiteral("ShipSizeBox")); }
    QTableWidget* grid() const {
        return m_form->findChild<QTableWidget*>(QStringLiteral("CloakData"));
    }
    QStringList firstRow() const {
        QStringList row;
        // Every cell of row 0 must have an item, or item() returns null here.
        for (int c = 0; c < grid()->columnCount(); ++c)
            row << grid()->item(0, c)->text();
        return row;
    }

private slots:
    void init() {
        m_form = std::make_unique<Tcloak_frm>(LocaleFacts{});
        releaseBuffersWhenHidden({m_form.get()});
    }
    void cleanup() { m_form.reset(); }

    void closedWindowLetsItsBuffersGoAndKeepsTheTyping_data() {
        QTest::addColumn<bool>("closed");
        QTest::addRow("closed") << true;
        QTest::addRow("hidden") << false;
    }
    // Closed and hidden windows alike give up their buffers and keep what was typed.
    void closedWindowLetsItsBuffersGoAndKeepsTheTyping() {
        QFETCH(bool, closed);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QVERIFY(m_form->windowHandle()->handle());
        QVERIFY(m_form->backingStore());
        fakes::retype(size(), QStringLiteral("250"));
        const QStringList shown = firstRow();
        const QPoint place = m_form->pos();

        if (closed)
            m_form->close();
        else
            m_form->hide();
        // QTRY because the release comes later from the event loop, not inside close or hide.
        QTRY_COMPARE(m_form->backingStore(), nullptr);
        QVERIFY(!m_form->testAttribute(Qt::WA_WState_Created));
        QVERIFY(!m_form->windowHandle() || !m_form->windowHandle()->handle());

        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QVERIFY(m_form->backingStore());
        QCOMPARE(size()->text(), QStringLiteral("250"));
        QCOMPARE(firstRow(), shown);
        QCOMPARE(m_form->pos(), place);
        // It works as before: typing still computes, and what it draws is drawn.
        fakes::retype(size(), QStringLiteral("1"));
        QVERIFY(firstRow() != shown);
        QVERIFY(!m_form->grab().isNull());
    }

    void minimisedWindowKeepsItsNativeWindow() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QPlatformWindow* native = m_form->windowHandle()->handle();
        m_form->showMinimized();
        QTest::qWait(50);
        // A minimised window keeps the very same platform window, not a new one.
        QCOMPARE(m_form->windowHandle()->handle(), native);
        QVERIFY(m_form->testAttribute(Qt::WA_WState_Created));
    }

    void reopenedBeforeTheReleaseKeepsItsNativeWindow() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->hide();
        // Showing again in the same event-loop turn as the hide must leave the native window in
        // place.
        m_form->show(); // in the same turn of the event loop
        QTest::qWait(50);
        QVERIFY(m_form->windowHandle()->handle());
        QVERIFY(m_form->isVisible());
    }
};

QTEST_MAIN(WindowBuffersTest)
#include "WindowBuffersTest.moc"
