/*
 * Qt Test cases for a window that shows a DebugLog and for an about box whose debug button opens
 * that window. Before each test, init builds a fresh log with a counting stamp callback and writes
 * one entry. It then builds the window over that log and the box with a callback that shows the
 * window; cleanup destroys them in reverse order. Controls are found by object name, and the tests
 * check text, layout and window flags. They also check that the shown text is taken from the log
 * only when the window is opened again, not while it stays visible.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

#include "core/ClockSettings.h"
#include "core/DebugLog.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Debugwindow.h"

namespace dudi {

class DebugWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsEmptyWhateverTheLogHolds();
    void showsTheLogAsItWasWhenOpened();
    void geometry_data();
    void geometry();
    void buttonCaptionsFitTheirButtons();
    void windowsAreFixedDialogs_data();
    void windowsAreFixedDialogs();
    void memosAreReadOnlyWithAVerticalScrollBar();
    void closeHidesTheAboutBox();
    void debugButtonOpensTheDebugWindowAndKeepsTheBox();
    void aboutTextNamesTheProgramAndVersion();

private:
    QString shownLog() const;

    // Recreated for every test function, so no entry outlives its test.
    std::unique_ptr<DebugLog> m_log;
    std::unique_ptr<Tdebug_window> m_debugWindow;
    std::unique_ptr<Tform4_aboutbox> m_about;
    // Counter behind the stamp callback: the first entry is stamped "s1", the next "s2", and so
    // on.
    int m_stamp = 0;
};

void DebugWindowTest::init() {
    m_stamp = 0;
    // The first callback pre-increments m_stamp, so stamps start at "s1"; the second callback
    // always answers true.
    m_log = std::make_unique<DebugLog>([this] { return "s" + std::to_string(++m_stamp); },
                                       [] { return true; });
    // Written before the window exists, so startsEmptyWhateverTheLogHolds can show that building
    // the window reads nothing.
    m_log->debuglog("form1.create", "Create Started");
    m_debugWindow = std::make_unique<Tdebug_window>(*m_log);
    // The box only gets a callback; the debug button tests depend on it showing m_debugWindow.
    m_about = std::make_unique<Tform4_aboutbox>([this] { m_debugWindow->show(); });
}

void DebugWindowTest::cleanup() {
    // The box's callback reaches m_debugWindow and the window was built over *m_log, so the box
    // goes first and the log last.
    m_about.reset();
    m_debugWindow.reset();
    m_log.reset();
}

QString DebugWindowTest::shownLog() const {
    // Dereferences the lookup unchecked, so every caller needs the window to have a "debug_text"
    // child.
    return m_debugWindow->findChild<QPlainTextEdit*>(QStringLiteral("debug_text"))->toPlainText();
}

void DebugWindowTest::startsEmptyWhateverTheLogHolds() {
    // The log already holds the entry from init, yet the memo stays empty until the window is
    // first shown.
    QCOMPARE(m_log->lines().size(), std::size_t{1});
    QVERIFY(shownLog().isEmpty());
}

void DebugWindowTest::showsTheLogAsItWasWhenOpened() {
    m_debugWindow->show();
    QCOMPARE(shownLog(), QStringLiteral("[s1]: form1.create : Create Started"));

    m_log->debuglog("form1.show", "Show Started");
    // Showing an already visible window does not reload, so s2 is still missing here.
    m_debugWindow->show();
    QCOMPARE(shownLog(), QStringLiteral("[s1]: form1.create : Create Started"));

    m_debugWindow->hide();
    // Only a hide followed by a show refreshes; entries are joined by a newline with no trailing
    // one.
    m_debugWindow->show();
    QCOMPARE(shownLog(), QStringLiteral("[s1]: form1.create : Create Started\n"
                                        "[s2]: form1.show : Show Started"));
}

void DebugWindowTest::geometry_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("expected");
    QTest::addRow("debug_text") << "debug"
                                << "debug_text" << QRect(8, 8, 401, 289);
    QTest::addRow("Memo1") << "about"
                           << "Memo1" << QRect(8, 8, 401, 241);
    QTest::addRow("Button1") << "about"
                             << "Button1" << QRect(328, 252, 75, 25);
    QTest::addRow("debug_btn") << "about"
                               << "debug_btn" << QRect(8, 252, 89, 25);
}

void DebugWindowTest::geometry() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, expected);
    // Any name other than "debug" selects the about box.
    QWidget* parent = window == QLatin1String("debug") ? static_cast<QWidget*>(m_debugWindow.get())
                                                       : m_about.get();
    // Shown first so the geometry read below is the laid-out one.
    parent->show();
    auto* widget = parent->findChild<QWidget*>(control);
    QVERIFY(widget);
    const QRect shown = widget->geometry();
    QCOMPARE(shown.topLeft(), expected.topLeft());
    QCOMPARE(shown.height(), expected.height());
    // A button grows to the right where its caption needs more than the designed width.
    if (qobject_cast<QPushButton*>(widget))
        QVERIFY2(shown.width() >= expected.width(), qPrintable(QString::number(shown.width())));
    else
        QCOMPARE(shown.width(), expected.width());
    // Each control must lie wholly inside its window and overlap no sibling among the direct
    // children.
    QVERIFY(parent->rect().contains(shown));
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(other == widget || !other->geometry().intersects(shown),
                 qPrintable(other->objectName()));
}

void DebugWindowTest::buttonCaptionsFitTheirButtons() {
    m_about->show();
    for (auto* button : m_about->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect inside =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // Strictly narrower than the style's content rectangle, so no caption touches the button's
        // edge.
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < inside.width(),
                 qPrintable(button->objectName()));
    }
}

void DebugWindowTest::windowsAreFixedDialogs_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addRow("debug") << "debug"
                           << "debug_window"
                           << "debug_window" << QSize(421, 310);
    // Unlike the debug window, whose caption equals its object name, the box has its own title.
    QTest::addRow("about") << "about"
                           << "form4_aboutbox"
                           << "About:" << QSize(416, 279);
}

void DebugWindowTest::windowsAreFixedDialogs() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QWidget* w = window == QLatin1String("debug") ? static_cast<QWidget*>(m_debugWindow.get())
                                                  : m_about.get();
    // Neither window may appear on its own before show is called.
    QVERIFY(!w->isVisible());
    w->show();
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), client);
    // Minimum and maximum equal to the size make the window fixed-size.
    QCOMPARE(w->minimumSize(), client);
    QCOMPARE(w->maximumSize(), client);
    QCOMPARE(w->windowType(), Qt::Dialog);
    QVERIFY(w->isWindow());
}

void DebugWindowTest::memosAreReadOnlyWithAVerticalScrollBar() {
    const QList<QPlainTextEdit*> memos = {
        m_debugWindow->findChild<QPlainTextEdit*>(QStringLiteral("debug_text")),
        m_about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))};
    for (QPlainTextEdit* memo : memos) {
        QVERIFY(memo);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!memo->accessibleDescription().isEmpty());
    }
    // Only the debug memo is checked for no wrapping; the about memo's wrapping is left open.
    QCOMPARE(memos[0]->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Together with the entry from init this makes 201 lines, enough to give the scroll bar a
    // range once the text is loaded by show.
    for (int i = 0; i < 200; ++i)
        m_log->debuglog("form1.timer1timer E01", "a long run of repeated failures");
    m_debugWindow->show();
    QVERIFY(memos[0]->verticalScrollBar()->maximum() > 0);
}

void DebugWindowTest::closeHidesTheAboutBox() {
    m_about->show();
    auto* close = m_about->findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QCOMPARE(close->accessibleDescription(), QStringLiteral("Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!m_about->isVisible());
    // Close must hide only the box and never bring up the debug window.
    QVERIFY(!m_debugWindow->isVisible());
}

void DebugWindowTest::debugButtonOpensTheDebugWindowAndKeepsTheBox() {
    m_about->show();
    auto* button = m_about->findChild<QPushButton*>(QStringLiteral("debug_btn"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Debug Window"));
    QCOMPARE(button->accessibleDescription(), QStringLiteral("Debug Window"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(m_about->isVisible());
    QVERIFY(m_debugWindow->isVisible());
    // The click runs the box's callback, so the window shows the log as it stands then.
    QCOMPARE(shownLog(), QStringLiteral("[s1]: form1.create : Create Started"));

    m_log->debuglog("form2.applybutn", "ERROR: dstoffset invalid ConvertError | x");
    // A second click while the window is visible does not reload, so the new entry is absent and
    // the text stays one line.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shownLog().count(QLatin1Char('\n')), 0);
}

void DebugWindowTest::aboutTextNamesTheProgramAndVersion() {
    const QString text =
        m_about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(first.startsWith(QStringLiteral("Dudiraridav ") +
                              QString::fromLatin1(installed_version) + QStringLiteral(" ")),
             qPrintable(first));
    // At least three newlines means the text has at least four lines.
    QVERIFY(text.count(QLatin1Char('\n')) >= 3);
}

} // namespace dudi

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(dudi::DebugWindowTest)
#include "DebugWindowTest.moc"
