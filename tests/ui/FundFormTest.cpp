/*
 * Qt Test cases for Tfundform, a window that reads a CSV of payments on a reading thread and shows
 * each member's net amount in a two-column table. Each test gets a fresh temporary folder and a
 * window built by useLoader from stubbed services. The choosers return m_nextPath or m_savePath
 * and record their filter, and errors are collected in m_errors instead of shown. Names compare in
 * US English order, and the loader is either the real loadFundFile limited to regular files or a
 * test lambda. A load starts with a click on Button1 (startLoad), and loadFile waits for loading()
 * to turn false.
 */
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <thread>

#include <sys/stat.h>

#include "platform/NameCollation.h"
#include "ui/fundform_unit.h"

namespace dudi {

class FundFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowAsDesigned();
    void controls_data();
    void controls();
    void tableAnchoredToAllSides();
    void beforeTheFirstLoadOneEmptyRow();
    void loadThroughTheFileChooser();
    void cancellingChangesNothing();
    void doubleClickSortsByTheCurrentColumn_data();
    void doubleClickSortsByTheCurrentColumn();
    void doubleClickWithTheMouse();
    void aHeaderOnlyFileLeavesNoMemberRow();
    void damagedLinesAreTold();
    void theLongestUsualSummaryFitsTheHint();
    void aSecondLoadReplacesTheTable();
    void anUnreadableFileLeavesTheTable_data();
    void anUnreadableFileLeavesTheTable();
    void hostileSourcesAreRefused_data();
    void hostileSourcesAreRefused();
    void readingShowsProgressWhileTheWindowAnswers();
    void cancelKeepsTheTable();
    void aSizeNotKnownShowsWorkGoingOn();
    void memoryRunningOutKeepsTheTable_data();
    void memoryRunningOutKeepsTheTable();
    void unicodeTextFilesAreRead();
    void headerClickSorts();
    void keyboardSorts();
    void copyPutsTheSelectedRowsOnTheClipboard();
    void saveAsCsvWritesWhatTheCommandPrints();
    void tableActionsAreNamed();

private:
    using Loader = std::function<FundFileLoad(const QString&, FundLoadProgress&)>;
    /// A new window whose files are read by loader.
    void useLoader(Loader loader);
    // Writes bytes into the temporary folder and returns the full path; failing to open aborts the
    // whole run through qFatal.
    QString write(const char* name, const QByteArray& bytes);
    // Does not wait: the reading may still be running when this returns.
    void startLoad(const QString& path);
    /// Loads and waits for the reading thread to end.
    void loadFile(const QString& path);
    QStringList shownRows() const;
    QTableView* grid() const;
    QLabel* hint() const;

    // Removed in cleanup after the window, taking every written file with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Tfundform> m_form;
    // What the stub open chooser returns; an empty path stands for a cancelled chooser.
    QString m_nextPath;
    QString m_savePath;
    // Filled by both choosers, one entry per call.
    QStringList m_filters;
    // Collects every error the window reports, in order, across windows rebuilt by useLoader.
    QStringList m_errors;
};

namespace {

// Four payments with CRLF ends and some quoted fields: Bob has 100 in and 30 out, giving 70; Al
// has 5; Cy has 20 out, giving -20. Sorted by name this gives Al, Bob, Cy.
const QByteArray kExample = "Date,Direction,Member,Amount\r\n"
                            "2024-05-01,in,Bob,100\r\n"
                            "2024-05-02,\"out\",\"Bob\",\"30\"\r\n"
                            "2024-05-03,in,Al,\"5\"\r\n"
                            "2024-05-04,out,Cy,20\r\n";

// The hint before any load; it is also its accessible description.
const QString kFirstHint =
    QStringLiteral("Load the Alliance Funds CSV File to get a little Overview.");

} // namespace

void FundFormTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Cleared because the same test object runs every test function.
    m_nextPath.clear();
    m_filters.clear();
    m_errors.clear();
    useLoader([](const QString& path, FundLoadProgress& progress) {
        // The real reader refuses anything but regular files and gets the progress record the
        // window polls.
        return loadFundFile(path, FundSources::RegularFilesOnly, &progress);
    });
}

void FundFormTest::useLoader(Loader loader) {
    // The old window goes first, so only one window exists at a time.
    m_form.reset();
    FundFormServices services{
        [this](QWidget*, const QString& filter) {
            m_filters.append(filter);
            return m_nextPath;
        },
        [this](QWidget*, const QString& filter) {
            m_filters.append(filter);
            return m_savePath;
        },
        [this](QWidget*, const QString& text) { m_errors.append(text); },
        [] { return localeOrder(QLocale(QLocale::English, QLocale::UnitedStates)); },
        std::move(loader)};
    m_form = std::make_unique<Tfundform>(std::move(services));
}

void FundFormTest::cleanup() {
    m_form.reset();
    m_dir.reset();
}

QString FundFormTest::write(const char* name, const QByteArray& bytes) {
    QString path = m_dir->filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the test file");
    file.write(bytes);
    return path;
}

void FundFormTest::startLoad(const QString& path) {
    m_nextPath = path;
    // The click asks the stub chooser, which returns m_nextPath.
    m_form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
}

void FundFormTest::loadFile(const QString& path) {
    startLoad(path);
    // Waits at most 20 seconds for the reading thread to hand its result back.
    QVERIFY(QTest::qWaitFor([this] { return !m_form->loading(); }, 20000));
}

QTableView* FundFormTest::grid() const {
    return m_form->findChild<QTableView*>(QStringLiteral("StringGrid1"));
}

QLabel* FundFormTest::hint() const {
    return m_form->findChild<QLabel*>(QStringLiteral("Label1"));
}

// Each row as "name|amount", top down.
QStringList FundFormTest::shownRows() const {
    // Reads columns 0 and 1 through the model; an empty row gives "|".
    const QAbstractItemModel* model = grid()->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows.append(model->index(r, 0).data().toString() + QLatin1Char('|') +
                    model->index(r, 1).data().toString());
    return rows;
}

void FundFormTest::windowAsDesigned() {
    QVERIFY(!m_form->isVisible());
    m_form->show();
    QCOMPARE(m_form->objectName(), QStringLiteral("fundform"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Brindlewick Korvan Fund Analyzer 0.1.0"));
    QCOMPARE(m_form->windowType(), Qt::Tool);
    QCOMPARE(m_form->size(), QSize(404, 381));
    QCOMPARE(m_form->pos(), QPoint(201, 127));
    // A maximum wider than the designed width shows the window is resizable.
    QVERIFY(m_form->maximumSize().width() > 404); // sizeable
    // Tab order: the button, then the table; the label takes no focus, and Cancel is shown
    // only while a file is read.
    QWidget* next = m_form->findChild<QPushButton*>(QStringLiteral("Button1"))->nextInFocusChain();
    // Skips controls that take no Tab focus or are hidden, such as the label and the Cancel
    // button.
    while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
        next = next->nextInFocusChain();
    QCOMPARE(next, grid());
}

void FundFormTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addRow("Button1") << "Button1" << QRect(8, 8, 83, 25);
    QTest::addRow("Label1") << "Label1" << QRect(104, 8, 297, 25);
    QTest::addRow("StringGrid1") << "StringGrid1" << QRect(8, 40, 393, 335);
}

void FundFormTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    m_form->show();
    auto* widget = m_form->findChild<QWidget*>(name);
    QVERIFY(widget);
    // Each row also rechecks the properties below, which do not depend on the row.
    QCOMPARE(widget->geometry(), geometry);

    QCOMPARE(m_form->findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
             QStringLiteral("Load CSV"));
    QCOMPARE(hint()->text(), kFirstHint);
    QVERIFY(hint()->wordWrap());
    QCOMPARE(hint()->accessibleDescription(), kFirstHint);
    QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid()->model()->columnCount(), 2);
    QVERIFY(grid()->horizontalHeader()->isVisible());
    QVERIFY(!grid()->verticalHeader()->isVisible());
    QCOMPARE(grid()->horizontalHeader()->defaultSectionSize(), 150);
    QCOMPARE(grid()->verticalHeader()->defaultSectionSize(), 20);
    QCOMPARE(grid()->horizontalHeader()->height(), 20);
    // Captions name the columns (the designed header was blank).
    QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Member"));
    QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Net"));
}

void FundFormTest::tableAnchoredToAllSides() {
    m_form->show();
    m_form->resize(600, 500);
    // Growing the window by 196 by 119 widens the table from 393 to 589 and heightens it from 335
    // to 454. The hint widens by the same 196 (297 to 493) but keeps its height.
    QCOMPARE(grid()->geometry(), QRect(8, 40, 589, 454));
    QCOMPARE(hint()->geometry(), QRect(104, 8, 493, 25));
    m_form->resize(404, 381);
    // Shrinking back restores the designed rectangles exactly.
    QCOMPARE(grid()->geometry(), QRect(8, 40, 393, 335));
    QCOMPARE(hint()->geometry(), QRect(104, 8, 297, 25));
}

void FundFormTest::beforeTheFirstLoadOneEmptyRow() {
    // Before any load the model holds one row of empty cells.
    QCOMPARE(shownRows(), QStringList{QStringLiteral("|")});
}

void FundFormTest::loadThroughTheFileChooser() {
    loadFile(write("funds.csv", kExample));
    // The chooser was asked once, with this filter.
    QCOMPARE(m_filters, QStringList{QStringLiteral("CSV (*.csv)")});
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
    QCOMPARE(hint()->text(), QStringLiteral("Loaded 4 payments of 3 members"));
    QCOMPARE(hint()->accessibleDescription(), hint()->text());
    QVERIFY(m_errors.isEmpty());
}

void FundFormTest::cancellingChangesNothing() {
    // An empty path changes nothing, yet the chooser was still asked.
    loadFile(QString());
    QCOMPARE(m_filters.size(), 1);
    QCOMPARE(shownRows(), QStringList{QStringLiteral("|")});
    QCOMPARE(hint()->text(), kFirstHint);

    loadFile(write("funds.csv", kExample));
    // A cancelled chooser after a load keeps the loaded rows.
    loadFile(QString());
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
    QVERIFY(m_errors.isEmpty());
}

void FundFormTest::doubleClickSortsByTheCurrentColumn_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("order");
    // Cy's outgoing 20 gives -20, so Cy comes last in both orders.
    const QStringList byName{"al|5", "Al|5", "bob|7", "Bob|70", "Cy|-20"};
    const QStringList byAmount{"Bob|70", "bob|7", "Al|5", "al|5", "Cy|-20"};
    // Adds rows 0 and 4, the first and last row of the table.
    for (int row = 0; row < 5; row += 4) {
        QTest::addRow("amount, row %d", row) << row << 1 << byAmount;
        QTest::addRow("name, row %d", row) << row << 0 << byName;
    }
}

void FundFormTest::doubleClickSortsByTheCurrentColumn() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, order);
    // "h" is the header line; the x dates are not checked.
    loadFile(write("funds.csv", "h\nx,in,Bob,70\nx,in,al,5\nx,out,Cy,20\nx,in,bob,7\nx,in,Al,5\n"));
    grid()->setCurrentIndex(grid()->model()->index(row, 1 - column));
    // Double-clicking the other column first sorts by it, so the second double-click must switch
    // the order rather than repeat it.
    m_form->StringGrid1DblClick();
    grid()->setCurrentIndex(grid()->model()->index(row, column));
    m_form->StringGrid1DblClick();
    QCOMPARE(shownRows(), order);
    // The current cell stays where it was.
    QCOMPARE(grid()->currentIndex().row(), row);
    QCOMPARE(grid()->currentIndex().column(), column);
}

void FundFormTest::doubleClickWithTheMouse() {
    loadFile(write("funds.csv", kExample));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QWidget* viewport = grid()->viewport();
    // In the name order Al, Bob, Cy, row 2 column 1 is Cy's amount.
    const QModelIndex amount = grid()->model()->index(2, 1);
    const QPoint amountCell = grid()->visualRect(amount).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, amountCell);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, amountCell);
    QCOMPARE(shownRows(), (QStringList{"Bob|70", "Al|5", "Cy|-20"}));

    // After the amount sort, row 0 column 0 is Bob's name, and double-clicking it returns to name
    // order.
    const QPoint nameCell = grid()->visualRect(grid()->model()->index(0, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, nameCell);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, nameCell);
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
}

void FundFormTest::aHeaderOnlyFileLeavesNoMemberRow() {
    loadFile(write("header.csv", "Date,Direction,Member,Amount\r\n"));
    // No placeholder row remains once a file is read, even if it has no payments.
    QCOMPARE(shownRows(), QStringList());
    QCOMPARE(hint()->text(), QStringLiteral("Loaded 0 payments of 0 members"));
    loadFile(write("empty.csv", ""));
    QCOMPARE(shownRows(), QStringList());
}

void FundFormTest::damagedLinesAreTold() {
    loadFile(write("damaged.csv", "h\nx,in,A,1\nx,in,A\nx,in,B,2\nbroken\n"));
    QCOMPARE(shownRows(), (QStringList{"A|1", "B|2"}));
    QCOMPARE(
        hint()->text(),
        QStringLiteral("Loaded 2 payments of 2 members; 2 damaged lines skipped (first: line 3)"));
    // The tooltip repeats the summary so a clipped hint can still be read in full.
    QCOMPARE(hint()->toolTip(), hint()->text());
}

void FundFormTest::theLongestUsualSummaryFitsTheHint() {
    m_form->show();
    QCOMPARE(m_form->font().pointSize(), 8);
    const QString summary = QStringLiteral(
        "Loaded 48 210 payments of 312 members; 3 damaged lines skipped (first: line 1 207)");
    const QRect needed =
        hint()->fontMetrics().boundingRect(hint()->contentsRect(), Qt::TextWordWrap, summary);
    // The word-wrapped text may exceed the label's content height by at most 1 pixel.
    QVERIFY2(needed.height() <= hint()->contentsRect().height() + 1,
             qPrintable(QStringLiteral("%1 px").arg(needed.height())));
}

void FundFormTest::aSecondLoadReplacesTheTable() {
    loadFile(write("funds.csv", kExample));
    loadFile(write("second.csv", "h\nx,in,Dee,3\nx,in,Bob,1\n"));
    // Rows from the first file are gone, not merged.
    QCOMPARE(shownRows(), (QStringList{"Bob|1", "Dee|3"}));
    QCOMPARE(hint()->text(), QStringLiteral("Loaded 2 payments of 2 members"));
}

void FundFormTest::anUnreadableFileLeavesTheTable_data() {
    QTest::addColumn<bool>("loadedBefore");
    QTest::addRow("before the first load") << false;
    QTest::addRow("after a load") << true;
}

void FundFormTest::anUnreadableFileLeavesTheTable() {
    QFETCH(bool, loadedBefore);
    if (loadedBefore)
        loadFile(write("funds.csv", kExample));
    const QStringList rows = shownRows();
    const QString text = hint()->text();

    const QString missing = m_dir->filePath(QStringLiteral("missing.csv"));
    loadFile(missing);
    // The table and hint are kept both before and after a first load.
    QCOMPARE(shownRows(), rows);
    QCOMPARE(hint()->text(), text);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].contains(missing), qPrintable(m_errors[0]));
    QVERIFY2(m_errors[0].contains(QStringLiteral("No such file")), qPrintable(m_errors[0]));

    // The folder itself is refused too and adds a second error.
    loadFile(m_dir->path());
    QCOMPARE(shownRows(), rows);
    QCOMPARE(m_errors.size(), 2);
}

void FundFormTest::hostileSourcesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // Devices, pipes and sockets all share one reason.
    const QString device =
        QStringLiteral("it is not a regular file but a device, a pipe or a socket");
    QTest::addRow("/dev/zero") << "zero" << device;
    QTest::addRow("a link named .csv to /dev/zero") << "link" << device;
    QTest::addRow("a FIFO without a writer") << "fifo" << device;
    QTest::addRow("a FIFO with a writer") << "fed fifo" << device;
    QTest::addRow("over the size limit") << "huge"
                                         << QStringLiteral("it holds more than 1 GiB, far more "
                                                           "than an alliance-funds export");
    QTest::addRow("a folder") << "folder" << QStringLiteral("it is a folder, not a file");
}

// Each refused at once: the table and its hint stay, one message says why.
void FundFormTest::hostileSourcesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    loadFile(write("funds.csv", kExample));
    // The FIFO gets a .csv name, so a check on the name alone would not refuse it.
    const QString fifo = m_dir->filePath(QStringLiteral("pipe.csv"));
    QProcess writer;
    QString path;
    if (kind == "zero") {
        path = QStringLiteral("/dev/zero");
    } else if (kind == "link") {
        path = m_dir->filePath(QStringLiteral("zero.csv"));
        // A symlink named .csv that points at /dev/zero.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind.endsWith("fifo")) {
        path = fifo;
        // Under POSIX, opening a FIFO for reading normally waits until a writer opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (kind == "fed fifo") {
            // The path goes in as $0, so sh never parses it as script text, and the writer keeps
            // the FIFO full of zeros.
            writer.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("cat /dev/zero > \"$0\""), fifo});
            QVERIFY(writer.waitForStarted());
        }
    } else if (kind == "huge") {
        path = m_dir->filePath(QStringLiteral("huge.csv"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // 2^30 + 1 = 1073741825 bytes, one byte over 1 GiB.
        QVERIFY(huge.resize(qint64{1} << 30 | 1)); // sparse: no disk space taken
    } else {
        path = m_dir->path();
    }
    loadFile(path);
    // Stops a writer still blocked on the FIFO so it does not outlive the test.
    if (writer.state() != QProcess::NotRunning) {
        writer.kill();
        writer.waitForFinished();
    }
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
    QCOMPARE(hint()->text(), QStringLiteral("Loaded 4 payments of 3 members"));
    // Exactly one message, with the path in native separators and the expected reason.
    QCOMPARE(m_errors, QStringList{QStringLiteral("The file \"%1\" cannot be opened: %2")
                                       .arg(QDir::toNativeSeparators(path), why)});
}

void FundFormTest::readingShowsProgressWhileTheWindowAnswers() {
    // A reading that gets a quarter through a file and stalls there, as a network share can.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    useLoader([ended](const QString&, FundLoadProgress& progress) {
        // 1000 of 4000 bytes is a quarter, so the bar should stand at maximum / 4 and read 25%.
        progress.size = 4000;
        progress.bytes = 1000;
        progress.lines = 12345;
        // Blocks until the window sets cancelled, then returns a result marked cancelled.
        while (!progress.cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        *ended = true;
        FundFileLoad load;
        load.opened = true;
        load.cancelled = true;
        return load;
    });
    m_form->show();
    startLoad(QStringLiteral("stalled.csv"));
    // loading() is still true once the click returns, so the reading runs off the window thread.
    QVERIFY(m_form->loading());
    auto* button = m_form->findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* cancel = m_form->findChild<QPushButton*>(QStringLiteral("CancelLoad"));
    auto* bar = m_form->findChild<QProgressBar*>(QStringLiteral("LoadProgress"));
    QVERIFY(cancel && bar);
    QVERIFY(!button->isEnabled());
    QVERIFY(cancel->isVisible() && bar->isVisible());
    QCOMPARE(bar->accessibleName(), QStringLiteral("Reading progress"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTRY_COMPARE(bar->value(), bar->maximum() / 4);
    QCOMPARE(bar->text(), QStringLiteral("25%"));
    // The line count is formatted in the system locale, with group separators where it uses them.
    QCOMPARE(hint()->text(),
             QStringLiteral("%1 lines read").arg(QLocale::system().toString(12345)));
    // The count, the bar and Cancel side by side, all inside the window.
    QVERIFY(hint()->geometry().right() < bar->geometry().left());
    QVERIFY(bar->geometry().right() < cancel->geometry().left());
    QVERIFY(cancel->geometry().right() < m_form->width());
    // The window thread is free: timers run and a second load cannot start beside the first.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    // The timer needs the event loop, so reaching 5 ticks shows the window thread is not blocked.
    QTRY_VERIFY(ticks >= 5);
    startLoad(QStringLiteral("another.csv"));
    // A second click during a reading does not reach the chooser: its filter count stays at 1.
    QCOMPARE(m_filters.size(), 1);

    QTest::keyClick(cancel, Qt::Key_Space);
    // Cancelling ends loading at once without waiting for the loader, which sees the flag and
    // finishes later.
    QVERIFY(!m_form->loading());
    QVERIFY(button->isEnabled() && !cancel->isVisible() && !bar->isVisible());
    QTRY_VERIFY(*ended);
}

void FundFormTest::cancelKeepsTheTable() {
    loadFile(write("funds.csv", kExample));
    // useLoader builds a new window, so the table kept here is its placeholder row, not the rows
    // loaded above.
    useLoader([](const QString&, FundLoadProgress& progress) {
        while (!progress.cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        FundFileLoad load;
        load.opened = true;
        load.rows = {{"Late", 1}};
        return load;
    });
    startLoad(QStringLiteral("stalled.csv"));
    m_form->cancelLoad();
    QCOMPARE(hint()->text(), QStringLiteral("Reading cancelled; the table is as it was."));
    // Gives the reading thread time to return its late "Late" row.
    QTest::qWait(200); // what the reading hands over late is not taken
    QCOMPARE(shownRows(), QStringList{QStringLiteral("|")});
    QVERIFY(m_errors.isEmpty());
}

void FundFormTest::aSizeNotKnownShowsWorkGoingOn() {
    auto release = std::make_shared<std::atomic<bool>>(false);
    useLoader([release](const QString&, FundLoadProgress& progress) {
        // Lines are reported but size stays unset, so the total is not known.
        progress.lines = 7;
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        FundFileLoad load;
        load.opened = true;
        load.rows = {{"Zed", 2}, {"Al", 1}};
        return load;
    });
    startLoad(QStringLiteral("stream"));
    auto* bar = m_form->findChild<QProgressBar*>(QStringLiteral("LoadProgress"));
    QTRY_COMPARE(hint()->text(), QStringLiteral("7 lines read"));
    // A QProgressBar whose maximum is 0 shows a busy indicator instead of a percentage.
    QCOMPARE(bar->maximum(), 0);
    *release = true;
    QTRY_VERIFY(!m_form->loading());
    // Sorted by name on the reading thread.
    QCOMPARE(shownRows(), (QStringList{"Al|1", "Zed|2"}));
}

void FundFormTest::memoryRunningOutKeepsTheTable_data() {
    QTest::addColumn<bool>("thrown");
    QTest::addRow("told by the loader") << false;
    QTest::addRow("thrown on the reading thread") << true;
}

void FundFormTest::memoryRunningOutKeepsTheTable() {
    QFETCH(bool, thrown);
    // This load runs in a window that useLoader then replaces.
    loadFile(write("funds.csv", kExample));
    useLoader([thrown](const QString&, FundLoadProgress&) -> FundFileLoad {
        // A bad_alloc thrown here must end in the same message as the outOfMemory flag.
        if (thrown)
            throw std::bad_alloc();
        FundFileLoad load;
        load.opened = true;
        load.outOfMemory = true;
        return load;
    });
    // Both loads use the failing loader, giving two errors; the table checked is the new window's
    // placeholder.
    loadFile(write("funds.csv", kExample));
    loadFile(QStringLiteral("/many/members.csv"));
    QCOMPARE(shownRows(), QStringList{QStringLiteral("|")});
    QCOMPARE(m_errors.size(), 2);
    QCOMPARE(
        m_errors[1],
        QStringLiteral("Not enough memory to read \"/many/members.csv\"; the table is as it was."));
}

void FundFormTest::unicodeTextFilesAreRead() {
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    // Every character fits in one UTF-16 code unit, so each becomes two bytes after the byte order
    // mark, low byte first for le and high byte first for be.
    for (const QChar c : QStringLiteral("h\r\nx,in,Zo\u00EB,5\r\nx,out,\u00C5sa,2\r\n")) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    for (const QByteArray& bytes : {le, be}) {
        loadFile(write("unicode.csv", bytes));
        // Both byte orders give the same table, with Åsa sorted before Zoë.
        QCOMPARE(shownRows(),
                 (QStringList{QStringLiteral("\u00C5sa|-2"), QStringLiteral("Zo\u00EB|5")}));
    }
}

void FundFormTest::headerClickSorts() {
    loadFile(write("funds.csv", kExample));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QHeaderView* header = grid()->horizontalHeader();
    // Clicks the middle of the caption of the given column.
    const auto clickCaption = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickCaption(1);
    QCOMPARE(shownRows(), (QStringList{"Bob|70", "Al|5", "Cy|-20"}));
    clickCaption(0);
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
}

void FundFormTest::keyboardSorts() {
    loadFile(write("funds.csv", kExample));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(0, 1));
    // Return sorts by the current cell's column, here the amount.
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(shownRows(), (QStringList{"Bob|70", "Al|5", "Cy|-20"}));
    QTest::keyClick(grid(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
    QTest::keyClick(grid(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(shownRows(), (QStringList{"Bob|70", "Al|5", "Cy|-20"}));
    grid()->setCurrentIndex(grid()->model()->index(2, 0));
    // Keypad Enter on a name cell switches back to name order.
    QTest::keyClick(grid(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(shownRows(), (QStringList{"Al|5", "Bob|70", "Cy|-20"}));
}

void FundFormTest::copyPutsTheSelectedRowsOnTheClipboard() {
    // The quoted field with an inner quote is read as O"Neil, and the single byte 0xEB comes back
    // as ë.
    loadFile(write("funds.csv", "h\nx,in,Al,5\nx,in,\"O\"Neil\",7\nx,out,Cy,20\nx,in,Zo\xEB,1\n"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    grid()->setFocus();
    // In name order Al, Cy, O"Neil, Zoë, rows 1 and 3 are Cy and Zoë.
    grid()->selectionModel()->select(grid()->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid()->selectionModel()->select(grid()->model()->index(3, 1),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("member,net\nCy,-20\nZo\u00EB,1\n"));
    grid()->selectAll();
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("member,net\nAl,5\nCy,-20\n\"O\"\"Neil\",7\nZo\u00EB,1\n"));
}

void FundFormTest::saveAsCsvWritesWhatTheCommandPrints() {
    loadFile(write("funds.csv", kExample));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_savePath = m_dir->filePath(QStringLiteral("saved.csv"));
    grid()->setFocus();
    // Ctrl+S asks the stub save chooser, which returns m_savePath.
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    QFile saved(m_savePath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The bytes of `dudiraridav --funds` for this file (tests/cli), and of --by-amount.
    QCOMPARE(saved.readAll(), QByteArray("member,net\nAl,5\nBob,70\nCy,-20\n"));
    saved.close();
    // Saving follows the shown order, so after the amount sort Bob leads.
    m_form->sortByColumn(1);
    m_form->saveAsCsv();
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("member,net\nBob,70\nAl,5\nCy,-20\n"));
    QVERIFY(m_errors.isEmpty());

    m_savePath = m_dir->filePath(QStringLiteral("no/such/folder/x.csv"));
    // A path in a folder that does not exist yields one error instead of a file.
    m_form->saveAsCsv();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].contains(QStringLiteral("cannot be written")), qPrintable(m_errors[0]));
}

void FundFormTest::tableActionsAreNamed() {
    QStringList names;
    for (const QAction* action : grid()->actions()) {
        names.append(action->text());
        // Every table action needs a shortcut.
        QVERIFY(!action->shortcut().isEmpty());
    }
    QCOMPARE(names, (QStringList{"Sort by member", "Sort by net amount", "Copy",
                                 QStringLiteral("Save as CSV\u2026")}));
    // The actions double as the table's right-click menu.
    QCOMPARE(grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
}

} // namespace dudi

// QTEST_MAIN builds the application the window and clipboard need and runs every private slot.
QTEST_MAIN(dudi::FundFormTest)
#include "FundFormTest.moc"
