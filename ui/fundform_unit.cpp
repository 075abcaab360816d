#include "ui/fundform_unit.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include "platform/FundFile.h"
#include "platform/NameCollation.h"
#include "ui/CaptionFit.h"
#include "ui/FundSummary.h"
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

} // namespace

FundFormServices systemFundFormServices() {
    return {
        [](QWidget* parent, const QString& filter) {
            return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
        },
        [](QWidget* parent, const QString& text) { showWindowErrorBox(parent, kCaption, text); },
        localeCollation()};
}

Tfundform::Tfundform(FundFormServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_services(std::move(services)) {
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
    StringGrid1->setAccessibleDescription(
        QStringLiteral("Net payment per member; double-click a column to sort by it"));
    StringGrid1->setModel(m_table);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(150);
    StringGrid1->horizontalHeader()->setFixedHeight(20);
    StringGrid1->horizontalHeader()->setSectionsClickable(false);

    resize(kClientSize);
    placeAnchored();
    setMinimumSize(329, 120); // the button and two lines of the hint stay whole
    move(201, 127);
    setTabOrder(Button1, StringGrid1);
    connect(Button1, &QPushButton::clicked, this, &Tfundform::Button1Click);
    connect(StringGrid1, &QTableView::doubleClicked, this, &Tfundform::StringGrid1DblClick);
}

void Tfundform::Button1Click() {
    const QString path = m_services.chooseFile(this, kFilter);
    if (path.isEmpty())
        return;
    // A big export takes a moment.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FundFileLoad load = loadFundFile(path);
    QGuiApplication::restoreOverrideCursor();
    if (!load.opened) {
        m_services.showError(this, QStringLiteral("The file \"%1\" cannot be opened: %2")
                                       .arg(QDir::toNativeSeparators(path), load.openError));
        return;
    }
    // A load replaces what an earlier one showed.
    m_table->setRows(std::move(load.rows));
    SortGrid(kByNameKeys, false);
    setHint(loadSummary(load.report, QLocale::system()));
}

void Tfundform::StringGrid1DblClick() {
    if (StringGrid1->currentIndex().column() == kNetColumn)
        SortGrid(kByAmountKeys, true);
    else
        SortGrid(kByNameKeys, false);
}

void Tfundform::SortGrid(std::span<const int> keys, bool numeric) {
    m_table->sort(keys, numeric, m_services.collate);
}

void Tfundform::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAnchored();
}

void Tfundform::placeAnchored() {
    Label1->setGeometry(kHintPlace.x(), kHintPlace.y(), width() - kHintPlace.x() - kRightMargin,
                        kHintHeight);
    StringGrid1->setGeometry(kTablePlace.x(), kTablePlace.y(),
                             width() - kTablePlace.x() - kRightMargin,
                             height() - kTablePlace.y() - kBottomMargin);
}

void Tfundform::setHint(const QString& text) {
    Label1->setText(text);
    Label1->setToolTip(text);
    Label1->setAccessibleDescription(text);
}

} // namespace dudi
