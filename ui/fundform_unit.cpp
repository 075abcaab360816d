/*
 * Reads an alliance-funds CSV file off the GUI thread and shows the rows in a table model that can
 * be sorted, copied and saved. Button1Click starts a BackgroundFundLoad whose job reads the file
 * and, if the read completed, sorts the rows by name. A 100 ms timer calls watchLoad, which shows
 * the line count and progress until takeResult yields the outcome. loadEnded then either replaces
 * the rows or reports the error. loading() means only that m_load is set, and showLoading and
 * placeAnchored read it, so m_load is set or reset before either is called.
 */
#include "ui/fundform_unit.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include "core/FundTableText.h"
#include "platform/BackgroundFundLoad.h"
#include "platform/FundFile.h"
#include "platform/FundSummary.h"
#include "platform/NameCollation.h"
#include "ui/CaptionFit.h"
#include "ui/FundTableActions.h"
#include "ui/FundTableModel.h"

namespace dudi {
namespace {

const QString kCaption = QStringLiteral("Brindlewick Korvan Fund Analyzer 0.1.0");
const QString kFilter = QStringLiteral("CSV (*.csv)");

// The designed outer size, 412 x 408, less a sizeable tool window's frame (4 px on each side
// and a 19 px caption). The table keeps its distance to the right and bottom edges; the hint
// reaches to the table's right edge, so that two lines of 8 pt hold a load's summary.
constexpr QSize kClientSize(404, 381);
constexpr QPoint kTablePlace(8, 40);
constexpr QPoint kHintPlace(104, 8);
constexpr int kHintHeight = 25;
constexpr int kRightMargin = 3;
constexpr int kBottomMargin = 6;
constexpr int kCancelWidth = 75;
// The hint keeps this width while loading, and the progress bar starts just past it.
constexpr int kCountWidth = 120; // "12 345 678 lines read" at 8 pt
constexpr int kGap = 6;
// Often enough that the count runs smoothly, seldom enough to cost nothing.
constexpr int kWatchIntervalMs = 100;
// The bar's range while the size is known, so the share of bytes read shows in steps of a tenth of
// a percent.
constexpr int kProgressSteps = 1000;

} // namespace

// The lambdas follow FundFormServices' member order: chooseFile, chooseSaveFile, showError, order,
// load.
FundFormServices systemFundFormServices() {
    return {
        [](QWidget* parent, const QString& filter) {
            return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
        },
        [](QWidget* parent, const QString& filter) {
            return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
        },
        [](QWidget* parent, const QString& text) { showWindowErrorBox(parent, kCaption, text); },
        [] { return localeOrder(); },
        [](const QString& path, FundLoadProgress& progress) {
            return loadFundFile(path, FundSources::RegularFilesOnly, &progress);
        }};
}

Tfundform::Tfundform(FundFormServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_services(std::move(services)), m_order(m_services.order()) {
    setObjectName(QStringLiteral("fundform"));
    setWindowTitle(kCaption);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    Button1 = new QPushButton(QStringLiteral("Load CSV"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleDescription(Button1->text());
    Button1->setGeometry(8, 8, 83, 25);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHint(QStringLiteral("Load the Alliance Funds CSV File to get a little Overview."));

    m_table = new FundTableModel(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleDescription(QStringLiteral(
        "Net payment per member; Enter, a double-click or a click on a caption sorts by the "
        "column; the context menu copies and saves the table"));
    StringGrid1->setModel(m_table);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(150);
    StringGrid1->horizontalHeader()->setFixedHeight(20);
    addTableActions();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("LoadProgress"));
    m_progress->setAccessibleName(QStringLiteral("Reading progress"));
    m_progress->hide();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelLoad"));
    m_cancel->setAccessibleDescription(
        QStringLiteral("Stop reading the file; the table stays as it was"));
    m_cancel->hide();
    m_watch = new QTimer(this);
    m_watch->setInterval(kWatchIntervalMs);

    // placeAnchored needs the final size, because every child geometry is derived from width() and
    // height().
    resize(kClientSize);
    placeAnchored();
    setMinimumSize(329, 120); // the button and two lines of the hint stay whole
    move(201, 127);
    // Cancel sits between the load button and the table in tab order, although it is visible only
    // while reading.
    setTabOrder(Button1, m_cancel);
    setTabOrder(m_cancel, StringGrid1);
    connect(Button1, &QPushButton::clicked, this, &Tfundform::Button1Click);
    connect(m_cancel, &QPushButton::clicked, this, &Tfundform::cancelLoad);
    connect(m_watch, &QTimer::timeout, this, &Tfundform::watchLoad);
    connect(StringGrid1, &QTableView::doubleClicked, this, &Tfundform::StringGrid1DblClick);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Tfundform::sortByColumn);
}

Tfundform::~Tfundform() = default;

void Tfundform::Button1Click() {
    // Only one read at a time; Button1 is also disabled while loading, so this guards calls made
    // from code.
    if (loading())
        return;
    const QString path = m_services.chooseFile(this, kFilter);
    // An empty path means the user cancelled the dialog, so nothing changes.
    if (path.isEmpty())
        return;
    m_loadPath = path;
    // Saved so that loadEnded can put the hint back after the line counts have overwritten it.
    m_hintBefore = Label1->text();
    // The rows come sorted by name from the reading thread, with a collation of its own.
    m_load = std::make_unique<BackgroundFundLoad>(
        [path, load = m_services.load, makeOrder = m_services.order](FundLoadProgress& progress) {
            FundFileLoad read = load(path, progress);
            // Only a complete read is sorted; a failed or cancelled one is returned as read and
            // handled by loadEnded.
            if (read.opened && !read.outOfMemory && !read.cancelled) {
                NameOrder order = makeOrder();
                SortRows(read.rows, kByNameKeys, false, order);
            }
            return read;
        });
    // showLoading comes after m_load is set, so placeAnchored narrows the hint. The immediate
    // watchLoad shows the first count without waiting 100 ms for the timer.
    showLoading(true);
    watchLoad();
}

void Tfundform::cancelLoad() {
    if (!loading())
        return;
    // Once m_load is reset, watchLoad returns at once, so a result that arrives later is never
    // shown.
    m_load.reset(); // cancels; the reading ends on its own
    showLoading(false);
    setHint(QStringLiteral("Reading cancelled; the table is as it was."));
}

bool Tfundform::loading() const {
    return m_load != nullptr;
}

void Tfundform::watchLoad() {
    if (!m_load)
        return;
    // Once a result is taken, the load object is dropped before showLoading(false), so
    // placeAnchored widens the hint again.
    if (std::optional<FundFileLoad> ended = m_load->takeResult()) {
        m_load.reset();
        showLoading(false);
        loadEnded(std::move(*ended));
        return;
    }
    const FundLoadProgress& progress = m_load->progress();
    const std::int64_t size = progress.size;
    setHint(QStringLiteral("%1 lines read")
                .arg(QLocale::system().toString(qulonglong{progress.lines})));
    // With a known size, for example 250 of 1000 bytes read, share is 0.25 and the bar shows 250
    // of 1000 steps. The min keeps the bar at 1000 if more bytes are read than the size said.
    if (size > 0) {
        m_progress->setRange(0, kProgressSteps);
        const double share = static_cast<double>(progress.bytes) / static_cast<double>(size);
        m_progress->setValue(static_cast<int>(std::min(share, 1.0) * kProgressSteps));
    } else {
        m_progress->setRange(0, 0); // a size not known: the bar only shows that work goes on
    }
}

void Tfundform::loadEnded(FundFileLoad load) {
    const QString shownPath = QDir::toNativeSeparators(m_loadPath);
    // The table stays as it was unless the file was read, and the hint with it.
    setHint(m_hintBefore);
    // Out of memory is checked before opened, so a file that opened but ran out of memory reports
    // memory.
    if (load.outOfMemory) {
        m_services.showError(this, QStringLiteral("Not enough memory to read \"%1\"; the table "
                                                  "is as it was.")
                                       .arg(shownPath));
        return;
    }
    if (!load.opened) {
        m_services.showError(
            this,
            QStringLiteral("The file \"%1\" cannot be opened: %2").arg(shownPath, load.openError));
        return;
    }
    // A load replaces what an earlier one showed.
    m_table->setRows(std::move(load.rows));
    setHint(loadSummary(load.report, QLocale::system()));
}

void Tfundform::showLoading(bool loading) {
    m_progress->setVisible(loading);
    m_cancel->setVisible(loading);
    Button1->setEnabled(!loading);
    // Called after the visibility changes, because the hint width depends on loading().
    placeAnchored();
    if (loading) {
        // Range 0..0 shows a busy bar until the first watchLoad knows the file size.
        m_progress->setRange(0, 0);
        m_watch->start();
        // Focus moves to the one control that still acts, and back to the load button when the
        // read ends.
        m_cancel->setFocus();
    } else {
        m_watch->stop();
        Button1->setFocus();
    }
}

void Tfundform::StringGrid1DblClick() {
    // Enter and a double-click both sort by the column of the current cell.
    sortByColumn(StringGrid1->currentIndex().column());
}

// The net column sorts by the amount keys numerically, and every other column sorts by the name
// keys textually.
void Tfundform::sortByColumn(int column) {
    if (column == kNetColumn)
        SortGrid(kByAmountKeys, true);
    else
        SortGrid(kByNameKeys, false);
}

void Tfundform::copySelectedRows() {
    // Only the selected rows go to the clipboard, taken from the model in their shown order.
    QGuiApplication::clipboard()->setText(
        csvForClipboard(selectedRows(*StringGrid1, m_table->rows())));
}

void Tfundform::saveAsCsv() {
    const QString path = m_services.chooseSaveFile(this, kFilter);
    if (path.isEmpty())
        return;
    const std::string text = fundTableCsv(m_table->rows());
    // QSaveFile writes to a temporary file and replaces the target only on commit. Because of the
    // short-circuit, a failed open or short write never commits, and the target stays untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        m_services.showError(this, QStringLiteral("The file \"%1\" cannot be written: %2")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Sorting and copying from the keyboard as well as with the mouse: Enter sorts by the current
// column, and the table's context menu (the Menu key, Shift+F10) holds every action with its
// shortcut.
void Tfundform::addTableActions() {
    QHeaderView* header = StringGrid1->horizontalHeader();
    // Header clicks reach sortByColumn through sectionClicked; the indicator is hidden because the
    // model sorts by key lists, not by the view's sort state.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    struct Entry {
        const char* text;
        QKeySequence keys;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"Sort by member", QKeySequence(Qt::CTRL | Qt::Key_1),
         [this] { sortByColumn(kNameColumn); }},
        {"Sort by net amount", QKeySequence(Qt::CTRL | Qt::Key_2),
         [this] { sortByColumn(kNetColumn); }},
        {"Copy", QKeySequence::Copy, [this] { copySelectedRows(); }},
        {"Save as CSV\u2026", QKeySequence::Save, [this] { saveAsCsv(); }},
    };
    for (const Entry& entry : entries) {
        auto* action = new QAction(QString::fromUtf8(entry.text), StringGrid1);
        action->setShortcut(entry.keys);
        // Ctrl+C, Ctrl+S and the sort keys act only while focus is in the table.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, entry.run);
        StringGrid1->addAction(action);
    }
    // The context menu lists exactly the actions added above, each with its shortcut shown.
    StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), StringGrid1);
    // Return and keypad Enter are separate keys, so each gets its own shortcut, active only when
    // the table itself has focus.
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, &Tfundform::StringGrid1DblClick);
    auto* keypadEnter = new QShortcut(QKeySequence(Qt::Key_Enter), StringGrid1);
    keypadEnter->setContext(Qt::WidgetShortcut);
    connect(keypadEnter, &QShortcut::activated, this, &Tfundform::StringGrid1DblClick);
}

void Tfundform::SortGrid(std::span<const int> keys, bool numeric) {
    // m_order was made once on the GUI thread, while the reading job makes its own.
    m_table->sort(keys, numeric, m_order);
}

void Tfundform::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAnchored();
}

void Tfundform::placeAnchored() {
    // While a file is read the hint counts its lines, beside the progress and Cancel.
    const int hintWidth = loading() ? kCountWidth : width() - kHintPlace.x() - kRightMargin;
    Label1->setGeometry(kHintPlace.x(), kHintPlace.y(), hintWidth, kHintHeight);
    // At width 404 Cancel starts at 404 - 3 - 75 = 326 and the bar at 104 + 120 + 6 = 230, so the
    // bar is 326 - 6 - 230 = 90 px wide. The max stops a negative width on narrow windows.
    const int cancelX = width() - kRightMargin - kCancelWidth;
    const int barX = kHintPlace.x() + kCountWidth + kGap;
    m_progress->setGeometry(barX, kHintPlace.y(), std::max(0, cancelX - kGap - barX), kHintHeight);
    m_cancel->setGeometry(cancelX, kHintPlace.y(), kCancelWidth, kHintHeight);
    // The table fills the rest: at 404 x 381 it is 393 x 335.
    StringGrid1->setGeometry(kTablePlace.x(), kTablePlace.y(),
                             width() - kTablePlace.x() - kRightMargin,
                             height() - kTablePlace.y() - kBottomMargin);
}

// The tooltip and accessible description carry the full text when the two-line label clips it.
void Tfundform::setHint(const QString& text) {
    Label1->setText(text);
    Label1->setToolTip(text);
    Label1->setAccessibleDescription(text);
}

} // namespace dudi
